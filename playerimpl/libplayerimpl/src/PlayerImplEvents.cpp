/*
 * Flattens two scan event structs and one HbbTV event struct into a binder Parcel and rebuilds
 * them from one. Each struct has a writeRecord and a readRecord, and together the two define the
 * wire format: a Parcel carries no field names, so values must be read in the order they were
 * written. A field that is added, dropped or moved has to change in both halves at once.
 */
#include <playerimpl/PlayerImplEvents.h>

#include <serviceclient/Arrays.h>
#include <serviceclient/Marshal.h>

namespace android {

using serviceclient::read;
using serviceclient::readEach;
using serviceclient::writeAll;
using serviceclient::writeEach;

void writeRecord(Parcel& parcel, const stAtvEventScan& scan) {
    writeAll(parcel, scan.u8Percent, scan.u32FrequencyKHz, scan.u16ScannedChannelNum, scan.u16CurScannedChannel,
             scan.bIsScaningEnable);
}

void readRecord(const Parcel& parcel, stAtvEventScan& scan) {
    scan.u8Percent = read<int8_t>(parcel);
    scan.u32FrequencyKHz = read<int32_t>(parcel);
    // A signed read keeps the bits: a count of 40000 arrives as -25536 and is 40000 again once
    // stored in an unsigned 16-bit field.
    scan.u16ScannedChannelNum = read<int16_t>(parcel);
    scan.u16CurScannedChannel = read<int16_t>(parcel);
    scan.bIsScaningEnable = read<bool>(parcel);
}

void writeRecord(Parcel& parcel, const stDtvEventScan& scan) {
    writeAll(parcel, scan.enScanStatus, scan.u8CurrRFCh, scan.u8ScanPercentageNum, scan.u16DTVSrvCount,
             scan.u16RadioSrvCount, scan.u16DataSrvCount, scan.u16SignalQuality, scan.u16SignalStrength,
             scan.u32CurrFrequency, scan.u32UsrData);
}

void readRecord(const Parcel& parcel, stDtvEventScan& scan) {
    scan.enScanStatus = read<uint32_t>(parcel);
    scan.u8CurrRFCh = read<uint8_t>(parcel);
    scan.u8ScanPercentageNum = read<uint8_t>(parcel);
    scan.u16DTVSrvCount = read<uint16_t>(parcel);
    scan.u16RadioSrvCount = read<uint16_t>(parcel);
    scan.u16DataSrvCount = read<uint16_t>(parcel);
    scan.u16SignalQuality = read<uint16_t>(parcel);
    scan.u16SignalStrength = read<uint16_t>(parcel);
    scan.u32CurrFrequency = read<uint32_t>(parcel);
    scan.u32UsrData = read<uint32_t>(parcel);
}

void writeRecord(Parcel& parcel, const stHbbtvEventInfo& info) {
    writeAll(parcel, info.eEvent);
    // The parameters follow the event code, and readRecord takes them back in that order.
    writeEach(parcel, info.aU32Param);
}

void readRecord(const Parcel& parcel, stHbbtvEventInfo& info) {
    info.eEvent = read<uint32_t>(parcel);
    readEach(parcel, info.aU32Param);
}

}  // namespace android
