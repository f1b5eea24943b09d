#ifndef CHANNELMANAGER_CHANNELMANAGERTYPES_H
#define CHANNELMANAGER_CHANNELMANAGERTYPES_H

#include <stdint.h>

#include <binder/Parcel.h>
#include <utils/String8.h>

namespace android {

// What getProgramCount counts.
enum EN_PROGRAM_COUNT_TYPE {
    E_COUNT_ATV_DTV = 0,
    E_COUNT_ATV = 1,
    E_COUNT_DTV = 2,
    E_COUNT_DTV_TV = 3,
    E_COUNT_DTV_RADIO = 4,
    E_COUNT_DTV_DATA = 5,
    E_COUNT_TYPE_MAX = 6,
};

// Which program getProgramInfo describes.
enum EN_PROG_INFO_TYPE {
    E_INFO_CURRENT = 0,
    E_INFO_PREVIOUS = 1,
    E_INFO_NEXT = 2,
    E_INFO_DATABASE_INDEX = 3,
    E_INFO_PROGRAM_NUMBER = 4,
    E_INFO_PREVIOUS_BY_NUMBER = 5,
    E_INFO_NEXT_BY_NUMBER = 6,
    E_INFO_BY_CHANNEL_TRIPLET = 7,
    E_INFO_TYPE_MAX = 8,
};

// The programs that programUp and programDown step through.
enum EN_PROG_LOOP_TYPE {
    E_PROG_LOOP_ALL = 0,
    E_PROG_LOOP_ATV = 1,
    E_PROG_LOOP_DTV = 2,
    E_PROG_LOOP_DTV_TV = 3,
    E_PROG_LOOP_DTV_RADIO = 4,
    E_PROG_LOOP_DTV_DATA = 5,
    E_PROG_LOOP_ALL_NO_CYCLE = 6,
    E_PROG_LOOP_ATV_NO_CYCLE = 7,
    E_PROG_LOOP_DTV_NO_CYCLE = 8,
    E_PROG_LOOP_TYPE_MAX = 9,
};

// The list changeToFirstService picks its first service from.
enum EN_FIRST_SERVICE_INPUT_TYPE {
    E_KRSV_FIRST_SERVICE_ALL = 0,
    E_KRSV_FIRST_SERVICE_DTV = 1,
    E_KRSV_FIRST_SERVICE_ATV = 2,
};

// The program a getProgramInfo query asks about.
struct ProgramInfoQueryCriteria {
    int32_t number;
    int32_t queryIndex;
    int16_t serviceType;
};

// One program. No constructor of its own: `ProgramInfo info;` leaves the
// numbers unset (serviceName empty), `ProgramInfo info = {};` zeroes them.
struct ProgramInfo {
    int32_t antennaType;
    int16_t favorite;
    int32_t frequency;
    bool isDelete;
    bool isHide;
    bool isLock;
    bool isScramble;
    bool isSkip;
    bool isVisible;
    int32_t number;
    uint16_t majorNum;
    uint16_t minorNum;
    int32_t progId;
    int32_t queryIndex;
    int32_t serviceId;
    int16_t serviceType;
    int32_t screenMuteStatus;
    String8 serviceName;
    int32_t transportStreamId;
};

// The current channel in ATSC numbering.
struct ChannelInfo {
    int32_t major_num;
    int32_t minor_num;
    int16_t m_u8RFCh;
    int32_t m_u32ProgID;
    int32_t m_u32ID;
};

// A reference service of a near-video-on-demand service.
struct GetServiceInfo {
    int16_t favorite;
    bool isDelete;
    bool isHide;
    bool isLock;
    bool isScramble;
    bool isSkip;
    bool isVisible;
    uint16_t majorNum;
    uint16_t minorNum;
    int32_t number;
    int16_t nvodTimeShiftServiceNum;
    int32_t progId;
    int32_t queryIndex;
    int32_t screenMuteStatus;
    String8 serviceName;
    int16_t serviceType;
};

struct GetServiceInfos {
    GetServiceInfo info[8];
};

// Wire form of ChannelInfo: the five fields in declaration order.
void writeRecord(Parcel& parcel, const ChannelInfo& info);
void readRecord(const Parcel& parcel, ChannelInfo& info);

}  // namespace android

#endif
