/*
 * Carries player events across a process boundary over binder. The sending side calls an event
 * method on the proxy, which turns it into one transaction with its own code; on the receiving
 * side onTransact picks the method for that code and calls it on the local object. Plain integer
 * events pass their arguments as they stand, while events whose ext1 is an address send what it
 * points to, since an address means nothing in another process. Proxy and dispatch must agree on
 * code, argument order and record type, so an event has to be changed on both sides together.
 */
#include <playerimpl/IPlayerImplClient.h>

#include <string.h>

#include <android/log.h>

#include <serviceclient/Proxy.h>

namespace android {

using serviceclient::read;
using serviceclient::writeAll;

// Sending half of the interface. The type of ext1 decides the route: an int32_t goes straight to
// call(), an intptr_t goes to postRecord() or postValue(), which first copy the data behind the
// address. Events sent with callTraced() also hand over their name as text, and the dispatch below
// pairs them with serveTraced() under the same text.
class BpPlayerImplClient : public serviceclient::Proxy<IPlayerImplClient> {
public:
    // The asInterface() generated by the macro further down builds this object when the binder it
    // is given has no local implementation, so the remote binder is the one thing needed here.
    explicit BpPlayerImplClient(const sp<IBinder>& impl) : Proxy(impl) {}

    // The event number nEvt travels as ordinary data under one fixed transaction code. The
    // PostEvent_ methods work the other way round: the transaction code itself says which event it
    // is.
    void notify(int32_t nEvt, int32_t ext1, int32_t ext2) override { call(NOTIFY_CALLBACK, nEvt, ext1, ext2); }
    // Just the two integers travel. The receiver learns which event this is from the code, so two
    // events must not share one.
    void PostEvent_ChannelNameReady(int32_t ext1, int32_t ext2) override {
        call(EVENT_DTV_CHANNELNAME_READY, ext1, ext2);
    }
    // ext1 is an intptr_t because it holds the address of a stAtvEventScan, which would not fit an
    // int32_t in a 64-bit process.
    void PostEvent_AtvAutoTuning(intptr_t ext1, int32_t ext2) override {
        postRecord<stAtvEventScan>(EVENT_ATV_AUTO_TUNING_SCAN_INFO, ext1, ext2);
    }
    // Sends the same record type as PostEvent_AtvAutoTuning. The separate code is what lets the
    // receiver call the manual tuning handler instead of the automatic one.
    void PostEvent_ManualTuning(intptr_t ext1, int32_t ext2) override {
        postRecord<stAtvEventScan>(EVENT_ATV_MANUAL_TUNING_SCAN_INFO, ext1, ext2);
    }
    // This address must point to a stDtvEventScan, not to the stAtvEventScan of the two methods
    // above. The cast in postRecord() accepts whatever address it gets, so the compiler does not
    // notice a mix-up.
    void PostEvent_DtvAutoTuning(intptr_t ext1, int32_t ext2) override {
        postRecord<stDtvEventScan>(EVENT_DTV_AUTO_TUNING_SCAN_INFO, ext1, ext2);
    }
    void PostEvent_ProgramInfoReady(int32_t ext1, int32_t ext2) override {
        call(EVENT_DTV_PROGRAM_INFO_READY, ext1, ext2);
    }
    void PostEvent_SignalLock(int32_t ext1, int32_t ext2) override { call(EVENT_SIGNAL_LOCK, ext1, ext2); }
    void PostEvent_SignalUnlock(int32_t ext1, int32_t ext2) override { call(EVENT_SIGNAL_UNLOCK, ext1, ext2); }
    void PostEvent_PopupDialog(int32_t ext1, int32_t ext2) override { call(EVENT_POPUP_DIALOG, ext1, ext2); }
    void PostEvent_ScreenSaverMode(int32_t ext1, int32_t ext2) override { call(EVENT_SCREEN_SAVER_MODE, ext1, ext2); }
    void PostEvent_CiLoadCredentialFail(int32_t ext1, int32_t ext2) override {
        call(EVENT_CI_LOAD_CREDENTIAL_FAIL, ext1, ext2);
    }
    void PostEvent_EpgTimerSimulcast(int32_t ext1, int32_t ext2) override {
        call(EVENT_EPGTIMER_SIMULCAST, ext1, ext2);
    }
    void PostEvent_HbbtvStatusMode(int32_t ext1, int32_t ext2) override { call(EVENT_HBBTV_STATUS_MODE, ext1, ext2); }
    void PostEvent_Mheg5StatusMode(int32_t ext1, int32_t ext2) override { call(EVENT_MHEG5_STATUS_MODE, ext1, ext2); }
    void PostEvent_Mheg5ReturnKey(int32_t ext1, int32_t ext2) override { call(EVENT_MHEG5_RETURN_KEY, ext1, ext2); }
    void PostEvent_OadHandler(int32_t ext1, int32_t ext2) override { call(EVENT_OAD_HANDLER, ext1, ext2); }
    void PostEvent_OadDownload(int32_t ext1, int32_t ext2) override { call(EVENT_OAD_DOWNLOAD, ext1, ext2); }
    // The caller passes the address of an int32_t, not the time itself. A plain number given here
    // would be taken for an address and read from.
    void PostEvent_PvrPlaybackTime(intptr_t ext1, int32_t ext2) override {
        postValue(EVENT_PVR_NOTIFY_PLAYBACK_TIME, ext1, ext2);
    }
    void PostEvent_PvrPlaybackSpeedChange(int32_t ext1, int32_t ext2) override {
        call(EVENT_PVR_NOTIFY_PLAYBACK_SPEED_CHANGE, ext1, ext2);
    }
    void PostEvent_PvrRecordTime(intptr_t ext1, int32_t ext2) override {
        postValue(EVENT_PVR_NOTIFY_RECORD_TIME, ext1, ext2);
    }
    // The size is read through the address as an int32_t, so 32 bits of it travel even though ext1
    // is wider in a 64-bit process.
    void PostEvent_PvrRecordSize(intptr_t ext1, int32_t ext2) override {
        postValue(EVENT_PVR_NOTIFY_RECORD_SIZE, ext1, ext2);
    }
    void PostEvent_PvrRecordStop(int32_t ext1, int32_t ext2) override {
        call(EVENT_PVR_NOTIFY_RECORD_STOP, ext1, ext2);
    }
    void PostEvent_PvrPlaybackStop(int32_t ext1, int32_t ext2) override {
        call(EVENT_PVR_NOTIFY_PLAYBACK_STOP, ext1, ext2);
    }
    void PostEvent_PvrPlaybackBegin(int32_t ext1, int32_t ext2) override {
        call(EVENT_PVR_NOTIFY_PLAYBACK_BEGIN, ext1, ext2);
    }
    void PostEvent_PvrTimeshiftBefore(intptr_t ext1, int32_t ext2) override {
        postValue(EVENT_PVR_NOTIFY_TIMESHIFT_OVERWRITES_BEFORE, ext1, ext2);
    }
    void PostEvent_PvrTimeshiftAfter(intptr_t ext1, int32_t ext2) override {
        postValue(EVENT_PVR_NOTIFY_TIMESHIFT_OVERWRITES_AFTER, ext1, ext2);
    }
    void PostEvent_OverRun(int32_t ext1, int32_t ext2) override { call(EVENT_PVR_NOTIFY_OVER_RUN, ext1, ext2); }
    void PostEvent_UsbRemoved(int32_t ext1, int32_t ext2) override { call(EVENT_PVR_NOTIFY_USB_REMOVED, ext1, ext2); }
    void PostEvent_CiPlusProtection(int32_t ext1, int32_t ext2) override {
        call(EVENT_PVR_NOTIFY_CI_PLUS_PROTECTION, ext1, ext2);
    }
    void PostEvent_ParentalControl(int32_t ext1, int32_t ext2) override {
        call(EVENT_PVR_NOTIFY_PARENTAL_CONTROL, ext1, ext2);
    }
    void PostEvent_AlwaysTimeshiftProgramReady(int32_t ext1, int32_t ext2) override {
        call(EVENT_PVR_NOTIFY_ALWAYS_TIMESHIFT_PROGRAM_READY, ext1, ext2);
    }
    void PostEvent_AlwaysTimeShiftProgramNotReady(int32_t ext1, int32_t ext2) override {
        call(EVENT_PVR_NOTIFY_ALWAYS_TIMESHIFT_PROGRAM_NOTREADY, ext1, ext2);
    }
    // Like the other postValue() events, this one takes an address here but hands the receiver's
    // method the number itself, see onValue() below.
    void PostEvent_PvrCiPlusRetentionLimit(intptr_t ext1, int32_t ext2) override {
        postValue(EVENT_PVR_NOTIFY_CI_PLUS_RETENTION_LIMIT_UPDATE, ext1, ext2);
    }
    void PostEvent_AutoUpdateScan(int32_t ext1, int32_t ext2) override {
        call(EVENT_DTV_AUTO_UPDATE_SCAN, ext1, ext2);
    }
    void PostEvent_TsChange(int32_t ext1, int32_t ext2) override { call(EVENT_TS_CHANGE, ext1, ext2); }
    void PostEvent_PopupScanDialogLossSignal(int32_t ext1, int32_t ext2) override {
        call(EVENT_POPUP_SCAN_DIALOGE_LOSS_SIGNAL, ext1, ext2);
    }
    void PostEvent_PopupScanDialogNewMultiplex(int32_t ext1, int32_t ext2) override {
        call(EVENT_POPUP_SCAN_DIALOGE_NEW_MULTIPLEX, ext1, ext2);
    }
    void PostEvent_PopupScanDialogFreqChange(int32_t ext1, int32_t ext2) override {
        call(EVENT_POPUP_SCAN_DIALOGE_FREQUENCY_CHANGE, ext1, ext2);
    }
    void PostEvent_RctPresence(int32_t ext1, int32_t ext2) override { call(EVENT_RCT_PRESENCE, ext1, ext2); }
    void PostEvent_ChangeTtxStatus(int32_t ext1, int32_t ext2) override { call(EVENT_CHANGE_TTX_STATUS, ext1, ext2); }
    void PostEvent_PriComponentMissing(int32_t ext1, int32_t ext2) override {
        call(EVENT_DTV_PRI_COMPONENT_MISSING, ext1, ext2);
    }
    void PostEvent_AudioModeChange(int32_t ext1, int32_t ext2) override { call(EVENT_AUDIO_MODE_CHANGE, ext1, ext2); }
    void PostEvent_Mheg5EventHandler(int32_t ext1, int32_t ext2) override {
        call(EVENT_MHEG5_EVENT_HANDLER, ext1, ext2);
    }
    void PostEvent_OadTimeOut(int32_t ext1, int32_t ext2) override { call(EVENT_OAD_TIMEOUT, ext1, ext2); }
    void PostEvent_GingaStatusMode(int32_t ext1, int32_t ext2) override { call(EVENT_GINGA_STATUS_MODE, ext1, ext2); }
    // Third record type in use. The template argument here and the one in the EVENT_HBBTV_UI_EVENT
    // case must stay the same, since nothing in the call itself compares them.
    void PostEvent_HbbtvEvent(intptr_t ext1, int32_t ext2) override {
        postRecord<stHbbtvEventInfo>(EVENT_HBBTV_UI_EVENT, ext1, ext2);
    }
    void PostEvent_EpgUpdateList(int32_t ext1, int32_t ext2) override { call(EVENT_EPG_UPDATE_LIST, ext1, ext2); }
    void PostEvent_4k2kHDMIDisablePip(int32_t ext1, int32_t ext2) override {
        call(EVENT_4K2K_HDMI_DISABLE_PIP, ext1, ext2);
    }
    void PostEvent_4k2kHDMIDisablePop(int32_t ext1, int32_t ext2) override {
        call(EVENT_4K2K_HDMI_DISABLE_POP, ext1, ext2);
    }
    void PostEvent_4k2kHDMIDisableDualView(int32_t ext1, int32_t ext2) override {
        call(EVENT_4K2K_HDMI_DISABLE_DUALVIEW, ext1, ext2);
    }
    void PostEvent_4k2kHDMIDisableTravelingMode(int32_t ext1, int32_t ext2) override {
        call(EVENT_4K2K_HDMI_DISABLE_TRAVELINGMODE, ext1, ext2);
    }
    // The text given to callTraced() names the event for tracing, while the code beside it selects
    // the handler. The two are separate arguments, so a copied line needs both of them changed.
    void PostEvent_OPRefreshQuery(int32_t ext1, int32_t ext2) override {
        callTraced("EVENT_OP_REFRESH_QUERY", EVENT_OP_REFRESH_QUERY, ext1, ext2);
    }
    void PostEvent_OPServiceList(int32_t ext1, int32_t ext2) override {
        callTraced("EVENT_OP_SERVICE_LIST", EVENT_OP_SERVICE_LIST, ext1, ext2);
    }
    void PostEvent_ExitOPServiceList(int32_t ext1, int32_t ext2) override {
        callTraced("EVENT_EXIT_OP_SERVICE_LIST", EVENT_EXIT_OP_SERVICE_LIST, ext1, ext2);
    }
    void PostEvent_Emerency_Alert(int32_t ext1, int32_t ext2) override { call(EVENT_EMERGENCY_ALERT, ext1, ext2); }
    void PostEvent_DtvChannelInfoUpdate(int32_t ext1, int32_t ext2) override {
        call(EVENT_DTV_CHANNEL_INFO_UPDATE, ext1, ext2);
    }
    // The six arguments are passed in the order of the declaration, and the receiving method is
    // called with the same signature. Swapping two of the int16_t values would compile without
    // complaint and give the listener, for example, 1080 as width and 1920 as height.
    void PostEvent_SigalChangeLock(uint8_t win, uint8_t status, int16_t width, int16_t height,
                                   int16_t framerate, bool interlace) override {
        callTraced("EVENT_SIGAL_CHANGE_LOCK", EVENT_SIGAL_CHANGE_LOCK, win, status, width, height, framerate,
                   interlace);
    }
    void PostEvent_SigalChangeUnlock(uint8_t win, uint8_t status, int16_t width, int16_t height,
                                     int16_t framerate, bool interlace) override {
        callTraced("EVENT_SIGAL_CHANGE_UNLOCK", EVENT_SIGAL_CHANGE_UNLOCK, win, status, width, height,
                   framerate, interlace);
    }
    void PostEvent_3DFormatChange(uint32_t u32Mode) override {
        callTraced("EVENT_SIGAL_3D_FORMAT_CHANGE", EVENT_SIGAL_3D_FORMAT_CHANGE, u32Mode);
    }
    // Mixes 8, 32 and 16 bit arguments. They go to call() with their declared types, so widening
    // one of them in the interface can alter what is sent and needs both processes rebuilt.
    void PostEvent_ATVScanStatusNotify(uint8_t status, uint32_t freq, uint16_t video_std,
                                       uint16_t audio_std) override {
        callTraced("EVENT_SIGAL_ATV_SCAN_STATUS_NOTIFY", EVENT_SIGAL_ATV_SCAN_STATUS_NOTIFY, status, freq,
                   video_std, audio_std);
    }
    void PostEvent_PlayerNotify(int32_t wParam, int32_t lParam) override {
        callTraced("EVENT_PLAYER_NOTIFY", EVENT_PLAYER_NOTIFY, wParam, lParam);
    }
    void PostEvent_4K2K_PlayType(uint8_t type) override {
        callTraced("EVENT_PLAYER_4K2K_Play_TYPE", EVENT_PLAYER_4K2K_Play_TYPE, type);
    }

private:
    // ext1 is the address of the record in this process; the record's
    // fields travel, then ext2. A null address sends a zeroed record.
    template <typename RECORD>
    void postRecord(uint32_t code, intptr_t ext1, int32_t ext2) {
        // Works on a local copy, so the caller's record is left untouched and is no longer needed
        // once the call has returned.
        RECORD record;
        // Runs before the null test so that a null address leaves the record fully zeroed. The
        // receiver cannot tell that apart from a real record whose fields are all zero. Clearing
        // by memset also means that RECORD has to stay a plain data type, without members that own
        // memory or have virtual methods.
        memset(&record, 0, sizeof(record));
        // Precondition: a non-null ext1 points to a live object of exactly this RECORD type in
        // this process. Null is the only value that is tested for.
        if (ext1 != 0) record = *reinterpret_cast<const RECORD*>(ext1);
        // The record goes first and ext2 second, the order in which onRecord() reads them back.
        call(code, record, ext2);
    }

    // ext1 is the address of a 32-bit value in this process; the value
    // travels (0 for a null address), then ext2.
    void postValue(uint32_t code, intptr_t ext1, int32_t ext2) {
        // A null address and an address holding 0 both send 0, so the receiver sees no difference.
        // With ext1 pointing to an int32_t of 90 and ext2 of 0, the transaction carries 90 and
        // then 0.
        const int32_t value = ext1 != 0 ? *reinterpret_cast<const int32_t*>(ext1) : 0;
        call(code, value, ext2);
    }
};

// Defines the interface descriptor and asInterface(), which returns the object itself when the
// binder lives in this process and otherwise wraps it in a BpPlayerImplClient. That class must
// therefore be defined above this line and keep its Bp name. The descriptor string has to be the
// same in both processes.
IMPLEMENT_META_INTERFACE(PlayerImplClient, "koral.IPlayerImplClient")

status_t BnPlayerImplClient::onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) {
    // Every case returns directly, so there is no fall-through to watch for. A new event needs a
    // case here whose helper matches the way the proxy sends it: serve() for call(), serveTraced()
    // for callTraced(), onRecord() for postRecord() and onValue() for postValue().
    switch (code) {
        // serve() is handed a method pointer and no argument list, so the signature of that method
        // is what tells it which arguments to expect, here three int32_t.
        case NOTIFY_CALLBACK: return serve(data, reply, &IPlayerImplClient::notify);
        case EVENT_DTV_CHANNELNAME_READY: return serve(data, reply, &IPlayerImplClient::PostEvent_ChannelNameReady);
        case EVENT_ATV_AUTO_TUNING_SCAN_INFO:
            // The record type is spelled out because the method pointer cannot supply it: the
            // method just takes an intptr_t. It must be the type used for the same code in the
            // proxy.
            return onRecord<stAtvEventScan>(data, &IPlayerImplClient::PostEvent_AtvAutoTuning);
        case EVENT_ATV_MANUAL_TUNING_SCAN_INFO:
            return onRecord<stAtvEventScan>(data, &IPlayerImplClient::PostEvent_ManualTuning);
        case EVENT_DTV_AUTO_TUNING_SCAN_INFO:
            return onRecord<stDtvEventScan>(data, &IPlayerImplClient::PostEvent_DtvAutoTuning);
        case EVENT_DTV_PROGRAM_INFO_READY: return serve(data, reply, &IPlayerImplClient::PostEvent_ProgramInfoReady);
        case EVENT_SIGNAL_LOCK: return serve(data, reply, &IPlayerImplClient::PostEvent_SignalLock);
        case EVENT_SIGNAL_UNLOCK: return serve(data, reply, &IPlayerImplClient::PostEvent_SignalUnlock);
        case EVENT_POPUP_DIALOG: return serve(data, reply, &IPlayerImplClient::PostEvent_PopupDialog);
        case EVENT_SCREEN_SAVER_MODE: return serve(data, reply, &IPlayerImplClient::PostEvent_ScreenSaverMode);
        case EVENT_CI_LOAD_CREDENTIAL_FAIL:
            return serve(data, reply, &IPlayerImplClient::PostEvent_CiLoadCredentialFail);
        case EVENT_EPGTIMER_SIMULCAST: return serve(data, reply, &IPlayerImplClient::PostEvent_EpgTimerSimulcast);
        case EVENT_HBBTV_STATUS_MODE: return serve(data, reply, &IPlayerImplClient::PostEvent_HbbtvStatusMode);
        case EVENT_MHEG5_STATUS_MODE: return serve(data, reply, &IPlayerImplClient::PostEvent_Mheg5StatusMode);
        case EVENT_MHEG5_RETURN_KEY: return serve(data, reply, &IPlayerImplClient::PostEvent_Mheg5ReturnKey);
        case EVENT_OAD_HANDLER: return serve(data, reply, &IPlayerImplClient::PostEvent_OadHandler);
        case EVENT_OAD_DOWNLOAD: return serve(data, reply, &IPlayerImplClient::PostEvent_OadDownload);
        // serve() would not do here: it would go by the intptr_t in the signature, while
        // postValue() put an int32_t into the transaction. onValue() reads the 32-bit form
        // explicitly.
        case EVENT_PVR_NOTIFY_PLAYBACK_TIME: return onValue(data, &IPlayerImplClient::PostEvent_PvrPlaybackTime);
        case EVENT_PVR_NOTIFY_PLAYBACK_SPEED_CHANGE:
            return serve(data, reply, &IPlayerImplClient::PostEvent_PvrPlaybackSpeedChange);
        case EVENT_PVR_NOTIFY_RECORD_TIME: return onValue(data, &IPlayerImplClient::PostEvent_PvrRecordTime);
        case EVENT_PVR_NOTIFY_RECORD_SIZE: return onValue(data, &IPlayerImplClient::PostEvent_PvrRecordSize);
        case EVENT_PVR_NOTIFY_RECORD_STOP: return serve(data, reply, &IPlayerImplClient::PostEvent_PvrRecordStop);
        case EVENT_PVR_NOTIFY_PLAYBACK_STOP: return serve(data, reply, &IPlayerImplClient::PostEvent_PvrPlaybackStop);
        case EVENT_PVR_NOTIFY_PLAYBACK_BEGIN:
            return serve(data, reply, &IPlayerImplClient::PostEvent_PvrPlaybackBegin);
        case EVENT_PVR_NOTIFY_TIMESHIFT_OVERWRITES_BEFORE:
            return onValue(data, &IPlayerImplClient::PostEvent_PvrTimeshiftBefore);
        case EVENT_PVR_NOTIFY_TIMESHIFT_OVERWRITES_AFTER:
            return onValue(data, &IPlayerImplClient::PostEvent_PvrTimeshiftAfter);
        case EVENT_PVR_NOTIFY_OVER_RUN: return serve(data, reply, &IPlayerImplClient::PostEvent_OverRun);
        case EVENT_PVR_NOTIFY_USB_REMOVED: return serve(data, reply, &IPlayerImplClient::PostEvent_UsbRemoved);
        case EVENT_PVR_NOTIFY_CI_PLUS_PROTECTION:
            return serve(data, reply, &IPlayerImplClient::PostEvent_CiPlusProtection);
        case EVENT_PVR_NOTIFY_PARENTAL_CONTROL:
            return serve(data, reply, &IPlayerImplClient::PostEvent_ParentalControl);
        case EVENT_PVR_NOTIFY_ALWAYS_TIMESHIFT_PROGRAM_READY:
            return serve(data, reply, &IPlayerImplClient::PostEvent_AlwaysTimeshiftProgramReady);
        case EVENT_PVR_NOTIFY_ALWAYS_TIMESHIFT_PROGRAM_NOTREADY:
            return serve(data, reply, &IPlayerImplClient::PostEvent_AlwaysTimeShiftProgramNotReady);
        case EVENT_PVR_NOTIFY_CI_PLUS_RETENTION_LIMIT_UPDATE:
            return onValue(data, &IPlayerImplClient::PostEvent_PvrCiPlusRetentionLimit);
        case EVENT_DTV_AUTO_UPDATE_SCAN: return serve(data, reply, &IPlayerImplClient::PostEvent_AutoUpdateScan);
        case EVENT_TS_CHANGE: return serve(data, reply, &IPlayerImplClient::PostEvent_TsChange);
        case EVENT_POPUP_SCAN_DIALOGE_LOSS_SIGNAL:
            return serve(data, reply, &IPlayerImplClient::PostEvent_PopupScanDialogLossSignal);
        case EVENT_POPUP_SCAN_DIALOGE_NEW_MULTIPLEX:
            return serve(data, reply, &IPlayerImplClient::PostEvent_PopupScanDialogNewMultiplex);
        case EVENT_POPUP_SCAN_DIALOGE_FREQUENCY_CHANGE:
            return serve(data, reply, &IPlayerImplClient::PostEvent_PopupScanDialogFreqChange);
        case EVENT_RCT_PRESENCE: return serve(data, reply, &IPlayerImplClient::PostEvent_RctPresence);
        case EVENT_CHANGE_TTX_STATUS: return serve(data, reply, &IPlayerImplClient::PostEvent_ChangeTtxStatus);
        case EVENT_DTV_PRI_COMPONENT_MISSING:
            return serve(data, reply, &IPlayerImplClient::PostEvent_PriComponentMissing);
        case EVENT_AUDIO_MODE_CHANGE: return serve(data, reply, &IPlayerImplClient::PostEvent_AudioModeChange);
        case EVENT_MHEG5_EVENT_HANDLER: return serve(data, reply, &IPlayerImplClient::PostEvent_Mheg5EventHandler);
        case EVENT_OAD_TIMEOUT: return serve(data, reply, &IPlayerImplClient::PostEvent_OadTimeOut);
        case EVENT_GINGA_STATUS_MODE: return serve(data, reply, &IPlayerImplClient::PostEvent_GingaStatusMode);
        // The listener gets the address of a stHbbtvEventInfo rebuilt in this process, not the
        // address the sender passed.
        case EVENT_HBBTV_UI_EVENT: return onRecord<stHbbtvEventInfo>(data, &IPlayerImplClient::PostEvent_HbbtvEvent);
        case EVENT_EPG_UPDATE_LIST: return serve(data, reply, &IPlayerImplClient::PostEvent_EpgUpdateList);
        case EVENT_4K2K_HDMI_DISABLE_PIP: return serve(data, reply, &IPlayerImplClient::PostEvent_4k2kHDMIDisablePip);
        case EVENT_4K2K_HDMI_DISABLE_POP: return serve(data, reply, &IPlayerImplClient::PostEvent_4k2kHDMIDisablePop);
        case EVENT_4K2K_HDMI_DISABLE_DUALVIEW:
            return serve(data, reply, &IPlayerImplClient::PostEvent_4k2kHDMIDisableDualView);
        case EVENT_4K2K_HDMI_DISABLE_TRAVELINGMODE:
            return serve(data, reply, &IPlayerImplClient::PostEvent_4k2kHDMIDisableTravelingMode);
        case EVENT_OP_REFRESH_QUERY:
            // The text repeats the one used by callTraced() for this code, so that traces from
            // both processes can be matched.
            return serveTraced("EVENT_OP_REFRESH_QUERY", data, reply, &IPlayerImplClient::PostEvent_OPRefreshQuery);
        case EVENT_OP_SERVICE_LIST:
            return serveTraced("EVENT_OP_SERVICE_LIST", data, reply, &IPlayerImplClient::PostEvent_OPServiceList);
        case EVENT_EXIT_OP_SERVICE_LIST:
            return serveTraced("EVENT_EXIT_OP_SERVICE_LIST", data, reply,
                               &IPlayerImplClient::PostEvent_ExitOPServiceList);
        case EVENT_EMERGENCY_ALERT: return serve(data, reply, &IPlayerImplClient::PostEvent_Emerency_Alert);
        case EVENT_DTV_CHANNEL_INFO_UPDATE:
            return serve(data, reply, &IPlayerImplClient::PostEvent_DtvChannelInfoUpdate);
        case EVENT_SIGAL_CHANGE_LOCK:
            // The method pointer carries the whole six-argument signature, which keeps this case
            // as short as those with two integers.
            return serveTraced("EVENT_SIGAL_CHANGE_LOCK", data, reply, &IPlayerImplClient::PostEvent_SigalChangeLock);
        case EVENT_SIGAL_CHANGE_UNLOCK:
            return serveTraced("EVENT_SIGAL_CHANGE_UNLOCK", data, reply,
                               &IPlayerImplClient::PostEvent_SigalChangeUnlock);
        case EVENT_SIGAL_3D_FORMAT_CHANGE:
            return serveTraced("EVENT_SIGAL_3D_FORMAT_CHANGE", data, reply,
                               &IPlayerImplClient::PostEvent_3DFormatChange);
        case EVENT_SIGAL_ATV_SCAN_STATUS_NOTIFY:
            return serveTraced("EVENT_SIGAL_ATV_SCAN_STATUS_NOTIFY", data, reply,
                               &IPlayerImplClient::PostEvent_ATVScanStatusNotify);
        case EVENT_PLAYER_NOTIFY:
            return serveTraced("EVENT_PLAYER_NOTIFY", data, reply, &IPlayerImplClient::PostEvent_PlayerNotify);
        case EVENT_PLAYER_4K2K_Play_TYPE:
            return serveTraced("EVENT_PLAYER_4K2K_Play_TYPE", data, reply,
                               &IPlayerImplClient::PostEvent_4K2K_PlayType);
        default:
            // The code is printed as eight hex digits, so code 42 shows up as 0000002a. The line
            // also appears for standard binder requests that reach this switch, because they have
            // no case of their own.
            __android_log_print(ANDROID_LOG_WARN, "IPlayerImplClient", "Receive unknown code(%08x)\n", code);
            // The base class answers the standard binder requests and returns UNKNOWN_TRANSACTION
            // for codes it does not know either, so a caller with an unknown event gets an error
            // instead of silence.
            return BBinder::onTransact(code, data, reply, flags);
    }
}

// The record is rebuilt in a zeroed local; the facade and its listener see
// its address, valid until they return.
template <typename RECORD>
status_t BnPlayerImplClient::onRecord(const Parcel& data, void (IPlayerImplClient::*event)(intptr_t, int32_t)) {
    // The check comes before anything else is read. A parcel that fails it is refused with
    // PERMISSION_DENIED and the event method is not called.
    if (!admits(data)) return PERMISSION_DENIED;
    RECORD record;
    // Whatever readRecord() does not set, padding included, stays zero instead of showing old
    // stack contents to the listener.
    memset(&record, 0, sizeof(record));
    // A parcel is read front to back, so the record has to be taken out before ext2. In the
    // opposite order ext2 would receive the start of the record.
    readRecord(data, record);
    const int32_t ext2 = read<int32_t>(data);
    (this->*event)(reinterpret_cast<intptr_t>(&record), ext2);
    // Event methods return void, so the result says that the event was handed over, not that a
    // listener acted on it.
    return NO_ERROR;
}

// Counterpart of postValue(). The number itself is passed on as ext1, with no address involved: a
// sent 90 arrives as ext1 equal to 90, and -1 stays -1 when it is widened to a 64-bit intptr_t.
// Receivers of these events must not treat ext1 as a pointer, unlike those served by onRecord().
status_t BnPlayerImplClient::onValue(const Parcel& data, void (IPlayerImplClient::*event)(intptr_t, int32_t)) {
    if (!admits(data)) return PERMISSION_DENIED;
    // Both values are int32_t, so reading them in the wrong order would not fail but quietly swap
    // ext1 and ext2.
    const int32_t value = read<int32_t>(data);
    const int32_t ext2 = read<int32_t>(data);
    (this->*event)(value, ext2);
    return NO_ERROR;
}

}  // namespace android
