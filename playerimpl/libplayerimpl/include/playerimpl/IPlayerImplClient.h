/*
 * Carries events from the player service back to a connected client, so here the client is the
 * side that receives transactions. The service calls a PostEvent method, the event crosses as a
 * transaction code with its arguments, and BnPlayerImplClient::onTransact calls the method of the
 * same event on the client's object. Most events share the form of two integers, ext1 and ext2; a
 * few near the end have typed arguments of their own. Both ends must agree on which form a code
 * uses, because the parcel doesn't say.
 */
#ifndef PLAYERIMPL_IPLAYERIMPLCLIENT_H
#define PLAYERIMPL_IPLAYERIMPLCLIENT_H

#include <stdint.h>

#include <binder/IInterface.h>

#include <playerimpl/PlayerImplEvents.h>
#include <serviceclient/Stub.h>

namespace android {

// The events the player service posts to one connected client.
//
// Record events (3, 4, 5, 46) and value events (18, 20, 21, 25, 26, 33)
// carry an address in ext1, so ext1 is an intptr_t there: as wide as a
// pointer, and the same 32-bit layout as int32_t on a 32-bit build. The
// sender passes the address of the record or 32-bit value in its own
// memory; the receiver gets the address of a local copy of the record,
// valid for the duration of the call, or the value itself.
class IPlayerImplClient : public IInterface {
public:
    // Gives this interface its own descriptor, separate from that of IPlayerImpl, so that the same
    // numbers can be used in both without clashing: code 2 is a channel name event here and an
    // auto tune request there.
    DECLARE_META_INTERFACE(PlayerImplClient)

    enum {
        // Has the value 1. The other codes each name their event, while this one carries the event
        // number as an argument of notify.
        NOTIFY_CALLBACK = IBinder::FIRST_CALL_TRANSACTION,
        EVENT_DTV_CHANNELNAME_READY = 2,
        EVENT_ATV_AUTO_TUNING_SCAN_INFO = 3,
        EVENT_ATV_MANUAL_TUNING_SCAN_INFO = 4,
        EVENT_DTV_AUTO_TUNING_SCAN_INFO = 5,
        EVENT_DTV_PROGRAM_INFO_READY = 6,
        EVENT_SIGNAL_LOCK = 7,
        EVENT_SIGNAL_UNLOCK = 8,
        EVENT_POPUP_DIALOG = 9,
        EVENT_SCREEN_SAVER_MODE = 10,
        EVENT_CI_LOAD_CREDENTIAL_FAIL = 11,
        EVENT_EPGTIMER_SIMULCAST = 12,
        EVENT_HBBTV_STATUS_MODE = 13,
        EVENT_MHEG5_STATUS_MODE = 14,
        EVENT_MHEG5_RETURN_KEY = 15,
        EVENT_OAD_HANDLER = 16,
        EVENT_OAD_DOWNLOAD = 17,
        EVENT_PVR_NOTIFY_PLAYBACK_TIME = 18,
        EVENT_PVR_NOTIFY_PLAYBACK_SPEED_CHANGE = 19,
        EVENT_PVR_NOTIFY_RECORD_TIME = 20,
        EVENT_PVR_NOTIFY_RECORD_SIZE = 21,
        EVENT_PVR_NOTIFY_RECORD_STOP = 22,
        EVENT_PVR_NOTIFY_PLAYBACK_STOP = 23,
        EVENT_PVR_NOTIFY_PLAYBACK_BEGIN = 24,
        EVENT_PVR_NOTIFY_TIMESHIFT_OVERWRITES_BEFORE = 25,
        EVENT_PVR_NOTIFY_TIMESHIFT_OVERWRITES_AFTER = 26,
        EVENT_PVR_NOTIFY_OVER_RUN = 27,
        EVENT_PVR_NOTIFY_USB_REMOVED = 28,
        EVENT_PVR_NOTIFY_CI_PLUS_PROTECTION = 29,
        EVENT_PVR_NOTIFY_PARENTAL_CONTROL = 30,
        EVENT_PVR_NOTIFY_ALWAYS_TIMESHIFT_PROGRAM_READY = 31,
        EVENT_PVR_NOTIFY_ALWAYS_TIMESHIFT_PROGRAM_NOTREADY = 32,
        EVENT_PVR_NOTIFY_CI_PLUS_RETENTION_LIMIT_UPDATE = 33,
        EVENT_DTV_AUTO_UPDATE_SCAN = 34,
        EVENT_TS_CHANGE = 35,
        EVENT_POPUP_SCAN_DIALOGE_LOSS_SIGNAL = 36,
        EVENT_POPUP_SCAN_DIALOGE_NEW_MULTIPLEX = 37,
        EVENT_POPUP_SCAN_DIALOGE_FREQUENCY_CHANGE = 38,
        EVENT_RCT_PRESENCE = 39,
        EVENT_CHANGE_TTX_STATUS = 40,
        EVENT_DTV_PRI_COMPONENT_MISSING = 41,
        EVENT_AUDIO_MODE_CHANGE = 42,
        EVENT_MHEG5_EVENT_HANDLER = 43,
        EVENT_OAD_TIMEOUT = 44,
        EVENT_GINGA_STATUS_MODE = 45,
        EVENT_HBBTV_UI_EVENT = 46,
        EVENT_EPG_UPDATE_LIST = 47,
        EVENT_4K2K_HDMI_DISABLE_PIP = 48,
        EVENT_4K2K_HDMI_DISABLE_POP = 49,
        EVENT_4K2K_HDMI_DISABLE_DUALVIEW = 50,
        EVENT_4K2K_HDMI_DISABLE_TRAVELINGMODE = 51,
        EVENT_OP_REFRESH_QUERY = 52,
        EVENT_OP_SERVICE_LIST = 53,
        EVENT_EXIT_OP_SERVICE_LIST = 54,
        EVENT_EMERGENCY_ALERT = 55,
        EVENT_DTV_CHANNEL_INFO_UPDATE = 56,
        EVENT_SIGAL_CHANGE_LOCK = 57,
        EVENT_SIGAL_CHANGE_UNLOCK = 58,
        EVENT_SIGAL_3D_FORMAT_CHANGE = 59,
        EVENT_SIGAL_ATV_SCAN_STATUS_NOTIFY = 60,
        EVENT_PLAYER_NOTIFY = 61,
        // The highest code in use; a new event can take 63. It also needs a virtual method below
        // and a case in onTransact.
        EVENT_PLAYER_4K2K_Play_TYPE = 62,
    };

    // nEvt says what happened, so a receiver has to switch on it; the PostEvent methods need no
    // such step.
    virtual void notify(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_ChannelNameReady(int32_t ext1, int32_t ext2) = 0;
    // Copy the record if it's needed after this call returns, for instance when handing the event
    // to another thread: storing ext1 alone leaves an address of something that is gone. An
    // override must also keep intptr_t. On a 64-bit build, int32_t would declare a different
    // function and leave the class abstract, while a 32-bit build may accept it.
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
    // The two sides see different things in ext1: the sender passes &value, the receiver gets the
    // value. Code that receives this event must not dereference ext1, and an implementation called
    // directly in the sender's process would be given the address instead.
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
    // Stands apart from the other record events in the list, but follows the same rule: ext1 is
    // the address of a record, not a number.
    virtual void PostEvent_HbbtvEvent(intptr_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_EpgUpdateList(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4k2kHDMIDisablePip(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4k2kHDMIDisablePop(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4k2kHDMIDisableDualView(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4k2kHDMIDisableTravelingMode(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_OPRefreshQuery(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_OPServiceList(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_ExitOPServiceList(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_Emerency_Alert(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_DtvChannelInfoUpdate(int32_t ext1, int32_t ext2) = 0;
    // Width, height and frame rate are three int16_t in a row, so a swapped pair compiles and
    // shows up only as odd numbers. Each holds at most 32767, which a width of 3840 fits easily.
    virtual void PostEvent_SigalChangeLock(uint8_t win, uint8_t status, int16_t width, int16_t height,
                                           int16_t framerate, bool interlace) = 0;
    virtual void PostEvent_SigalChangeUnlock(uint8_t win, uint8_t status, int16_t width, int16_t height,
                                             int16_t framerate, bool interlace) = 0;
    virtual void PostEvent_3DFormatChange(uint32_t u32Mode) = 0;
    // The frequency is 32 bits wide while both standards are 16, and the status is 8; keep these
    // widths when changing the parcel code on either side.
    virtual void PostEvent_ATVScanStatusNotify(uint8_t status, uint32_t freq, uint16_t video_std,
                                               uint16_t audio_std) = 0;
    virtual void PostEvent_PlayerNotify(int32_t wParam, int32_t lParam) = 0;
    virtual void PostEvent_4K2K_PlayType(uint8_t type) = 0;
};

// The client's side: unmarshals each event and calls the facade.
class BnPlayerImplClient : public serviceclient::Stub<IPlayerImplClient> {
public:
    // Runs in the client's process, on a Binder thread when the service is in another process, so
    // the event methods it calls have to guard any state they share with other threads.
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags = 0) override;

private:
    // RECORD doesn't appear in the parameters, so it can't be deduced and must be named at the
    // call, as in onRecord<SomeRecord>(data, event). A wrong type still compiles, as each record
    // event has the same method signature, and then the bytes are read under the wrong layout.
    // There is no reply parameter, so these events send nothing back through it.
    template <typename RECORD>
    status_t onRecord(const Parcel& data, void (IPlayerImplClient::*event)(intptr_t, int32_t));
    // Accepts the same method pointer type as onRecord, so the compiler can't catch a mix-up.
    // Sending a record event through here would hand the receiver a plain number, say 5000, where
    // it expects an address.
    status_t onValue(const Parcel& data, void (IPlayerImplClient::*event)(intptr_t, int32_t));
};

}  // namespace android

#endif
