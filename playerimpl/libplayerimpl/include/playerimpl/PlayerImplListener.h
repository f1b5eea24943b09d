/*
 * Declares the abstract receiver that an application implements to hear about player events. The
 * service posts an event to the PlayerImpl facade, whose methods of the same names forward it to
 * the listener given to setListener. Most events share the two arguments ext1 and ext2, whose
 * meaning depends on the event, while those near the end have typed arguments of their own. The
 * event methods are all pure virtual, so an implementation has to define each one, and a method
 * added here stops existing implementations from being instantiated until they define it too.
 */
#ifndef PLAYERIMPL_PLAYERIMPLLISTENER_H
#define PLAYERIMPL_PLAYERIMPLLISTENER_H

#include <stdint.h>

#include <utils/RefBase.h>

#include <playerimpl/PlayerImplEvents.h>

namespace android {

// The application's receiver of player events; it runs on a binder thread.
// In the record events ext1 is the address of the record (stAtvEventScan,
// stDtvEventScan, stHbbtvEventInfo), valid only while the call lasts; in
// the value events it is the value itself.
class PlayerImplListener : virtual public RefBase {
public:
    // Its ext1 has 32 bits, too few for an address in a 64-bit process, so records reach the
    // listener through the methods that take an intptr_t instead.
    virtual void notify(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_ChannelNameReady(int32_t ext1, int32_t ext2) = 0;
    // Cast ext1 to a pointer to the scan record and copy what is needed before returning. A
    // listener that updates its display on another thread should pass on the copied percentage and
    // frequency, not the address.
    virtual void PostEvent_AtvAutoTuning(intptr_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_ManualTuning(intptr_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_DtvAutoTuning(intptr_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_ProgramInfoReady(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_SignalLock(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_SignalUnlock(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_PopupDialog(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_ScreenSaverMode(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_CiLoadCredentialFail(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_EpgTimerSimulcast(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_HbbtvStatusMode(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_Mheg5StatusMode(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_Mheg5ReturnKey(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_OadHandler(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_OadDownload(int32_t ext1, int32_t ext2) = 0;
    // An intptr_t by type but not one of the record events: ext1 is the number itself. Casting it
    // to a pointer would make a value such as 90 into an address.
    virtual void PostEvent_PvrPlaybackTime(intptr_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_PvrPlaybackSpeedChange(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_PvrRecordTime(intptr_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_PvrRecordSize(intptr_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_PvrRecordStop(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_PvrPlaybackStop(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_PvrPlaybackBegin(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_PvrTimeshiftBefore(intptr_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_PvrTimeshiftAfter(intptr_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_OverRun(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_UsbRemoved(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_CiPlusProtection(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_ParentalControl(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_AlwaysTimeshiftProgramReady(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_AlwaysTimeShiftProgramNotReady(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_PvrCiPlusRetentionLimit(intptr_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_AutoUpdateScan(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_TsChange(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_PopupScanDialogLossSignal(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_PopupScanDialogNewMultiplex(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_PopupScanDialogFreqChange(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_RctPresence(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_ChangeTtxStatus(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_PriComponentMissing(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_AudioModeChange(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_Mheg5EventHandler(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_OadTimeOut(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_GingaStatusMode(int32_t ext1, int32_t ext2) = 0;
    // The record behind ext1 has kParams, that is 10, parameter words, so valid indexes into
    // aU32Param run from 0 to 9.
    virtual void PostEvent_HbbtvEvent(intptr_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_EpgUpdateList(int32_t ext1, int32_t ext2) = 0;
    // Raised by the facade itself when its connection dies; no code of its own.
    virtual void PostEvent_QvServiceDeadth(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4k2kHDMIDisablePip(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4k2kHDMIDisablePop(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4k2kHDMIDisableDualView(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4k2kHDMIDisableTravelingMode(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_OPRefreshQuery(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_OPServiceList(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_ExitOPServiceList(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_Emerency_Alert(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_DtvChannelInfoUpdate(int32_t ext1, int32_t ext2) = 0;
    // Everything arrives by value, so unlike the record events these arguments may be kept or
    // handed to another thread without copying a record first.
    virtual void PostEvent_SigalChangeLock(uint8_t win, uint8_t status, int16_t width, int16_t height,
                                           int16_t framerate, bool interlace) = 0;
    virtual void PostEvent_SigalChangeUnlock(uint8_t win, uint8_t status, int16_t width, int16_t height,
                                             int16_t framerate, bool interlace) = 0;
    virtual void PostEvent_3DFormatChange(uint32_t u32Mode) = 0;
    virtual void PostEvent_ATVScanStatusNotify(uint8_t status, uint32_t freq, uint16_t video_std,
                                               uint16_t audio_std) = 0;
    virtual void PostEvent_PlayerNotify(int32_t wParam, int32_t lParam) = 0;
    virtual void PostEvent_4K2K_PlayType(uint8_t type) = 0;

    // The object is deleted by RefBase when its last strong reference goes. Create a listener with
    // new and hold it in an sp; one on the stack, or one deleted by hand, would conflict with that
    // count.
    virtual ~PlayerImplListener() {}
};

}  // namespace android

#endif
