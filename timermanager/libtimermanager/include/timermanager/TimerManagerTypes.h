#ifndef TIMERMANAGER_TIMERMANAGERTYPES_H
#define TIMERMANAGER_TIMERMANAGERTYPES_H

#include <stdint.h>
#include <time.h>

#include <binder/Parcel.h>

namespace android {

// A calendar time.
struct ST_TIME {
    uint16_t u16Year;
    uint8_t u8Month;
    uint8_t u8Day;
    uint8_t u8Hour;
    uint8_t u8Minute;
    uint8_t u8Second;
};

// One EPG timer: a reminder or a recording booked from the programme guide.
struct EPG_EVENT_TIMER_INFO {
    uint16_t u16CheckSum;
    uint8_t enTimerType;
    uint8_t enRepeatMode;
    uint32_t u32StartTime;
    uint32_t u32DurationTime;
    uint8_t u8ServiceType;
    uint16_t u16ServiceNumber;
    uint16_t u16EventID;
    uint16_t u16MajorNumber;
    uint16_t u16MinorNumber;
    bool bIsEndTimeBeforeStart;
};

// What the TV shows when the on timer wakes it.
struct TimerOnTimeTvDes {
    int32_t enTVSrc;
    uint16_t u16ChNo;
    uint8_t u8Vol;
};

// Wire form of the records, field by field in declaration order, each field
// one Int32; on reading each field keeps the low bits of its width.
void writeRecord(Parcel& parcel, const ST_TIME& time);
void readRecord(const Parcel& parcel, ST_TIME& time);
void writeRecord(Parcel& parcel, const TimerOnTimeTvDes& des);
void readRecord(const Parcel& parcel, TimerOnTimeTvDes& des);

// An EPG timer travels in two layouts: the full one (eleven values) and the
// short one without u16MajorNumber and u16MinorNumber (nine values). Fields
// a layout does not carry are neither sent nor set on reading.
enum class EpgTimerLayout { Full, Short };
void writeEpgTimerInfo(Parcel& parcel, const EPG_EVENT_TIMER_INFO& info, EpgTimerLayout layout);
void readEpgTimerInfo(const Parcel& parcel, EPG_EVENT_TIMER_INFO& info, EpgTimerLayout layout);

// A broken-down clock time travels as tm_sec, tm_min, tm_hour, tm_mday,
// tm_mon, tm_year, tm_wday; tm_yday, tm_isdst and the rest are neither sent
// nor set.
void writeClockTime(Parcel& parcel, const tm& time);
void readClockTime(const Parcel& parcel, tm& time);

}  // namespace android

#endif
