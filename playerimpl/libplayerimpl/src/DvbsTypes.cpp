/*
 * Turns satellite, transponder and location records into parcel data and back, with one
 * writeRecord and readRecord pair for each record type. A Parcel is read in the order it was
 * filled and carries no field names, so both functions of a pair must list the same fields in the
 * same order. The player proxy reads such records from its replies and expects the bool result
 * directly after them.
 */
#include <playerimpl/DvbsTypes.h>

#include <serviceclient/Marshal.h>

namespace android {

using serviceclient::read;
using serviceclient::writeAll;

void writeRecord(Parcel& parcel, const Dtv_DVBS_Satellite_Info& info) {
    writeAll(parcel, info.sSatName, info.u16LoLOF, info.u16HiLOF, info.eLNBType, info.eLNBTypeReal,
             info.eDiseqcLevel, info.eToneburstType, info.eSwt10Port, info.eSwt11Port, info.e22KOnOff,
             info.eLNBPwrOnOff, info.e0V12VOnOff, info.u8Position, info.u16Angle, info.u16NumberOfTP, info.u8SatID,
             info.u8ChannelId, info.u16IFreq, info.bMDU, info.u8PasswordPIN, info.u8SingleCableLNBIdx);
}

void readRecord(const Parcel& parcel, Dtv_DVBS_Satellite_Info& info) {
    // The writer takes its types from the fields, while each read names its own, so a field that
    // changes type needs its template argument changed here too.
    info.sSatName = read<String8>(parcel);
    info.u16LoLOF = read<uint16_t>(parcel);
    info.u16HiLOF = read<uint16_t>(parcel);
    info.eLNBType = read<uint8_t>(parcel);
    info.eLNBTypeReal = read<uint8_t>(parcel);
    info.eDiseqcLevel = read<uint8_t>(parcel);
    info.eToneburstType = read<uint8_t>(parcel);
    info.eSwt10Port = read<uint8_t>(parcel);
    info.eSwt11Port = read<uint8_t>(parcel);
    info.e22KOnOff = read<uint8_t>(parcel);
    info.eLNBPwrOnOff = read<uint8_t>(parcel);
    info.e0V12VOnOff = read<uint8_t>(parcel);
    info.u8Position = read<uint8_t>(parcel);
    info.u16Angle = read<uint16_t>(parcel);
    info.u16NumberOfTP = read<uint16_t>(parcel);
    info.u8SatID = read<uint8_t>(parcel);
    info.u8ChannelId = read<uint8_t>(parcel);
    info.u16IFreq = read<uint16_t>(parcel);
    info.bMDU = read<bool>(parcel);
    info.u8PasswordPIN = read<uint8_t>(parcel);
    info.u8SingleCableLNBIdx = read<uint8_t>(parcel);
}

void writeRecord(Parcel& parcel, const Dtv_DVBS_Transponder_Info& info) {
    writeAll(parcel, info.u32Frequency, info.u16SymbolRate, info.bPolarity, info.u8SatID, info.u8RF, info.u16TpID);
}

void readRecord(const Parcel& parcel, Dtv_DVBS_Transponder_Info& info) {
    info.u32Frequency = read<uint32_t>(parcel);
    info.u16SymbolRate = read<uint16_t>(parcel);
    info.bPolarity = read<uint8_t>(parcel);
    info.u8SatID = read<uint8_t>(parcel);
    info.u8RF = read<uint8_t>(parcel);
    info.u16TpID = read<uint16_t>(parcel);
}

void writeRecord(Parcel& parcel, const Dtv_DVBS_Location_Info& info) {
    writeAll(parcel, info.locationName, info.longitude, info.latitude);
}

void readRecord(const Parcel& parcel, Dtv_DVBS_Location_Info& info) {
    info.locationName = read<String8>(parcel);
    // The coordinates are read signed: a stored -75 is read as -75, where an unsigned 16-bit read
    // would give 65461.
    info.longitude = read<int16_t>(parcel);
    info.latitude = read<int16_t>(parcel);
}

}  // namespace android
