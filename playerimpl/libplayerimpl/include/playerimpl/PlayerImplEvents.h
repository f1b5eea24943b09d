#ifndef PLAYERIMPL_PLAYERIMPLEVENTS_H
#define PLAYERIMPL_PLAYERIMPLEVENTS_H

// The records that scan-progress and HbbTV events point at. Each field is
// one Int32 on the wire, in declared order.

#include <stdint.h>

#include <binder/Parcel.h>

namespace android {

// Analogue scan progress (events 3 and 4). The signed types are as
// declared, although the names say unsigned.
struct stAtvEventScan {
    int8_t u8Percent;
    int32_t u32FrequencyKHz;
    int16_t u16ScannedChannelNum;
    int16_t u16CurScannedChannel;
    bool bIsScaningEnable;
};

// Digital scan progress (event 5); enScanStatus 8 ends the scan.
struct stDtvEventScan {
    uint32_t enScanStatus;
    uint8_t u8CurrRFCh;
    uint8_t u8ScanPercentageNum;
    uint16_t u16DTVSrvCount;
    uint16_t u16RadioSrvCount;
    uint16_t u16DataSrvCount;
    uint16_t u16SignalQuality;
    uint16_t u16SignalStrength;
    uint32_t u32CurrFrequency;
    uint32_t u32UsrData;
};

// HbbTV user-interface event (event 46).
struct stHbbtvEventInfo {
    static constexpr int kParams = 10;

    uint32_t eEvent;
    uint32_t aU32Param[kParams];
};

void writeRecord(Parcel& parcel, const stAtvEventScan& scan);
void readRecord(const Parcel& parcel, stAtvEventScan& scan);
void writeRecord(Parcel& parcel, const stDtvEventScan& scan);
void readRecord(const Parcel& parcel, stDtvEventScan& scan);
void writeRecord(Parcel& parcel, const stHbbtvEventInfo& info);
void readRecord(const Parcel& parcel, stHbbtvEventInfo& info);

}  // namespace android

#endif
