/*
 * Describes DVB-S satellites, transponders and places, with one write and read pair per struct.
 * Because each scalar is sent by itself, the layout in memory doesn't matter here, but the write
 * and read functions must agree on field order.
 */
#ifndef PLAYERIMPL_DVBSTYPES_H
#define PLAYERIMPL_DVBSTYPES_H

// Satellite, transponder and user-location entries of DVB-S reception. The
// same wire form serves both directions: the String8 first, then one Int32
// per scalar.

#include <stdint.h>

#include <binder/Parcel.h>
#include <utils/String8.h>

namespace android {

struct Dtv_DVBS_Satellite_Info {
    String8 sSatName;
    uint16_t u16LoLOF;
    uint16_t u16HiLOF;
    uint8_t eLNBType;
    uint8_t eLNBTypeReal;
    uint8_t eDiseqcLevel;
    uint8_t eToneburstType;
    uint8_t eSwt10Port;
    uint8_t eSwt11Port;
    uint8_t e22KOnOff;
    uint8_t eLNBPwrOnOff;
    uint8_t e0V12VOnOff;
    uint8_t u8Position;
    uint16_t u16Angle;
    uint16_t u16NumberOfTP;
    uint8_t u8SatID;
    uint8_t u8ChannelId;
    uint16_t u16IFreq;
    bool bMDU;
    uint8_t u8PasswordPIN;
    uint8_t u8SingleCableLNBIdx;
};

// Six scalars at one Int32 each make 24 bytes on the wire, whatever sizeof gives.
struct Dtv_DVBS_Transponder_Info {
    uint32_t u32Frequency;
    uint16_t u16SymbolRate;
    uint8_t bPolarity;
    uint8_t u8SatID;
    uint8_t u8RF;
    uint16_t u16TpID;
};

struct Dtv_DVBS_Location_Info {
    String8 locationName;
    int16_t longitude;
    int16_t latitude;
};

void writeRecord(Parcel& parcel, const Dtv_DVBS_Satellite_Info& info);
// Reading moves the parcel's position even though the parcel is const, so records have to be read
// in the order they were written.
void readRecord(const Parcel& parcel, Dtv_DVBS_Satellite_Info& info);
void writeRecord(Parcel& parcel, const Dtv_DVBS_Transponder_Info& info);
void readRecord(const Parcel& parcel, Dtv_DVBS_Transponder_Info& info);
void writeRecord(Parcel& parcel, const Dtv_DVBS_Location_Info& info);
void readRecord(const Parcel& parcel, Dtv_DVBS_Location_Info& info);

}  // namespace android

#endif
