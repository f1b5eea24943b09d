/*
 * Prints the progress record of an ATV or DTV scan and, when the record marks the end, lowers
 * AT_ServiceManager::bIsWaitEvent. That releases the test polling the flag in WaitScanEnd on the
 * command thread. The two kinds of scan use different records and different signs of the end.
 */
#include "PlayerImplClientListener.h"

#include <stdio.h>

#include "AT_DirectCmdTypes.h"
#include "AT_ServiceManager.h"

using android::stAtvEventScan;
using android::stDtvEventScan;

// The scan ends at a percentage above 99 or past the last frequency.
static const int kAtvLastPercent = 99;
// Equal to the end frequency that AT_ServiceManager.cpp gives to the ATV scan; the two must stay
// in step.
static const int32_t kAtvLastFrequencyKHz = 876250;

// ext1 is the address of the record, valid while the call lasts.
void PlayerImplClientListener::PostEvent_AtvAutoTuning(intptr_t ext1, int32_t /*ext2*/) {
    const stAtvEventScan* pScan = reinterpret_cast<const stAtvEventScan*>(ext1);
    // An event without a record is dropped and leaves the wait as it is.
    if (pScan == nullptr) return;
    printf("u8Percent = %d\n", pScan->u8Percent);
    printf("u32FrequencyKHz = %u\n", static_cast<uint32_t>(pScan->u32FrequencyKHz));
    printf("u16ScannedChannelNum = %d\n", pScan->u16ScannedChannelNum);
    printf("u16CurScannedChannel = %d\n", pScan->u16CurScannedChannel);
    printf("bIsScaningEnable = %d\n", pScan->bIsScaningEnable);
    // Either sign is enough: 100 percent ends the wait at any frequency, and so does 876300 kHz at
    // any percentage. 99 percent at exactly 876250 kHz does not.
    if (pScan->u8Percent > kAtvLastPercent || pScan->u32FrequencyKHz > kAtvLastFrequencyKHz) {
        AT_ServiceManager::bIsWaitEvent = false;
    }
}

void PlayerImplClientListener::PostEvent_DtvAutoTuning(intptr_t ext1, int32_t /*ext2*/) {
    const stDtvEventScan* pScan = reinterpret_cast<const stDtvEventScan*>(ext1);
    if (pScan == nullptr) return;
    printf("enScanStatus = %d\n", static_cast<int>(pScan->enScanStatus));
    printf("u8CurrRFCh = %d\n", pScan->u8CurrRFCh);
    printf("u8ScanPercentageNum = %d\n", pScan->u8ScanPercentageNum);
    printf("u16DTVSrvCount = %d\n", pScan->u16DTVSrvCount);
    printf("u16RadioSrvCount = %d\n", pScan->u16RadioSrvCount);
    printf("u16DataSrvCount = %d\n", pScan->u16DataSrvCount);
    printf("u16SignalQuality = %d\n", pScan->u16SignalQuality);
    printf("u16SignalStrength = %d\n", pScan->u16SignalStrength);
    printf("u32CurrFrequency = %d\n", static_cast<int>(pScan->u32CurrFrequency));
    printf("u32UsrData = %u\n", pScan->u32UsrData);
    // Only the status ends a DTV wait; the percentage is printed but not tested.
    if (pScan->enScanStatus == STATUS_SCAN_END) AT_ServiceManager::bIsWaitEvent = false;
}
