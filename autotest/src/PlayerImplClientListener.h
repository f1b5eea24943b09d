// The agent's player listener: prints the scan-progress records and ends
// a test's wait for the end of a scan. Every other event is ignored.
#ifndef AUTOTEST_PLAYERIMPLCLIENTLISTENER_H
#define AUTOTEST_PLAYERIMPLCLIENTLISTENER_H

#include <playerimpl/PlayerImpl.h>
#include <playerimpl/PlayerImplListener.h>

using android::PlayerImpl;
using android::PlayerImplListener;
using android::sp;

class PlayerImplClientListener : public PlayerImplListener {
public:
    explicit PlayerImplClientListener(const sp<PlayerImpl>& playerImpl) : mPlayerImpl(playerImpl) {}

    void notify(int32_t /*nEvt*/, int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_ChannelNameReady(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_AtvAutoTuning(intptr_t ext1, int32_t ext2) override;
    void PostEvent_ManualTuning(intptr_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_DtvAutoTuning(intptr_t ext1, int32_t ext2) override;
    void PostEvent_ProgramInfoReady(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_SignalLock(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_SignalUnlock(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_PopupDialog(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_ScreenSaverMode(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_CiLoadCredentialFail(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_EpgTimerSimulcast(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_HbbtvStatusMode(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_Mheg5StatusMode(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_Mheg5ReturnKey(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_OadHandler(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_OadDownload(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_PvrPlaybackTime(intptr_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_PvrPlaybackSpeedChange(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_PvrRecordTime(intptr_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_PvrRecordSize(intptr_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_PvrRecordStop(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_PvrPlaybackStop(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_PvrPlaybackBegin(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_PvrTimeshiftBefore(intptr_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_PvrTimeshiftAfter(intptr_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_OverRun(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_UsbRemoved(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_CiPlusProtection(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_ParentalControl(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_AlwaysTimeshiftProgramReady(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_AlwaysTimeShiftProgramNotReady(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_PvrCiPlusRetentionLimit(intptr_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_AutoUpdateScan(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_TsChange(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_PopupScanDialogLossSignal(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_PopupScanDialogNewMultiplex(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_PopupScanDialogFreqChange(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_RctPresence(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_ChangeTtxStatus(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_PriComponentMissing(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_AudioModeChange(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_Mheg5EventHandler(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_OadTimeOut(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_GingaStatusMode(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_HbbtvEvent(intptr_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_EpgUpdateList(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_QvServiceDeadth(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_4k2kHDMIDisablePip(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_4k2kHDMIDisablePop(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_4k2kHDMIDisableDualView(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_4k2kHDMIDisableTravelingMode(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_OPRefreshQuery(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_OPServiceList(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_ExitOPServiceList(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_Emerency_Alert(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_DtvChannelInfoUpdate(int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_SigalChangeLock(uint8_t /*win*/, uint8_t /*status*/, int16_t /*width*/, int16_t /*height*/,
                                   int16_t /*framerate*/, bool /*interlace*/) override {}
    void PostEvent_SigalChangeUnlock(uint8_t /*win*/, uint8_t /*status*/, int16_t /*width*/, int16_t /*height*/,
                                     int16_t /*framerate*/, bool /*interlace*/) override {}
    void PostEvent_3DFormatChange(uint32_t /*u32Mode*/) override {}
    void PostEvent_ATVScanStatusNotify(uint8_t /*status*/, uint32_t /*freq*/, uint16_t /*video_std*/,
                                       uint16_t /*audio_std*/) override {}
    void PostEvent_PlayerNotify(int32_t /*wParam*/, int32_t /*lParam*/) override {}
    void PostEvent_4K2K_PlayType(uint8_t /*type*/) override {}

private:
    sp<PlayerImpl> mPlayerImpl;
};

#endif
