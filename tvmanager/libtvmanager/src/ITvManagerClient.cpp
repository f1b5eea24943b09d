/*
 * Carries TV events over Binder from the service to a client process. A BpTvManagerClient method
 * sends its arguments under a transaction code, and BnTvManagerClient::onTransact in the receiving
 * process maps that code back to the same interface method. The code and the argument list are the
 * whole contract between the two halves, so a new event needs a proxy method and a matching case.
 * Three of the events go through the traced helpers, which also take the event's name as text.
 */
#include <tvmanager/ITvManagerClient.h>

#include <android/log.h>

#include <serviceclient/Proxy.h>

namespace android {

class BpTvManagerClient : public serviceclient::Proxy<ITvManagerClient> {
public:
    explicit BpTvManagerClient(const sp<IBinder>& impl) : Proxy(impl) {}

    // nEvt is plain payload; the transaction code alone picks the method at the other end.
    // notify(7, 1, 2) leaves under NOTIFY_CALLBACK with 7, 1 and 2 as arguments, and the
    // NOTIFY_CALLBACK case runs notify.
    void notify(int32_t nEvt, int32_t ext1, int32_t ext2) override { call(NOTIFY_CALLBACK, nEvt, ext1, ext2); }
    void PostEvent_DtvReadyPopupDialog(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        call(EVENT_DTV_READY_POPUP_DIALOG, nEvt, ext1, ext2);
    }
    void PostEvent_ScartMuteOsdMode(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        call(EVENT_SCART_MUTE_OSD_MODE, nEvt, ext1, ext2);
    }
    void PostEvent_SignalUnlock(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        call(EVENT_SIGNAL_UNLOCK, nEvt, ext1, ext2);
    }
    void PostEvent_SignalLock(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        call(EVENT_SIGNAL_LOCK, nEvt, ext1, ext2);
    }
    // The method and its code are spelled differently, but onTransact pairs the same two, so
    // change either spelling on both sides together.
    void PostEvent_UnityEvent(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        call(EVENT_UTILITY, nEvt, ext1, ext2);
    }
    void PostEvent_ScreenSaverMode(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        call(EVENT_SCREEN_SAVER_MODE, nEvt, ext1, ext2);
    }
    void PostEvent_PopupDialog(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        call(EVENT_POPUP_DIALOG, nEvt, ext1, ext2);
    }
    void PostEvent_4k2kHDMIDisablePip(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        call(EVENT_4K2K_HDMI_DISABLE_PIP, nEvt, ext1, ext2);
    }
    void PostEvent_4k2kHDMIDisablePop(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        call(EVENT_4K2K_HDMI_DISABLE_POP, nEvt, ext1, ext2);
    }
    void PostEvent_4k2kHDMIDisableDualView(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        call(EVENT_4K2K_HDMI_DISABLE_DUALVIEW, nEvt, ext1, ext2);
    }
    void PostEvent_4k2kHDMIDisableTravelingMode(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        call(EVENT_4K2K_HDMI_DISABLE_TRAVELINGMODE, nEvt, ext1, ext2);
    }
    void PostEvent_OFLDetNotify(uint32_t input, uint32_t bStable) override {
        callTraced("EVENT_SIGAL_OFL_DET_NOTIFY", EVENT_SIGAL_OFL_DET_NOTIFY, input, bStable);
    }
    // The 16-bit fields are signed: 3840 and 2160 fit, while a width of 40000 would arrive as
    // -25536.
    void PostEvent_SigalChangeLock(uint8_t win, uint8_t status, int16_t width, int16_t height, int16_t framerate,
                                   bool interlace) override {
        callTraced("EVENT_TV_MANAGER_CHANGE_LOCK", EVENT_TV_MANAGER_CHANGE_LOCK, win, status, width, height,
                   framerate, interlace);
    }
    // Takes the same six arguments as the lock event, so the compiler can't catch a swapped code;
    // the code is what tells lock from unlock.
    void PostEvent_SigalChangeUnlock(uint8_t win, uint8_t status, int16_t width, int16_t height, int16_t framerate,
                                     bool interlace) override {
        callTraced("EVENT_TV_MANAGER_CHANGE_UNLOCK", EVENT_TV_MANAGER_CHANGE_UNLOCK, win, status, width, height,
                   framerate, interlace);
    }
};

// This descriptor identifies the interface across processes, so both ends must be built with the
// same string.
IMPLEMENT_META_INTERFACE(TvManagerClient, "koral.ITvManagerClient")

status_t BnTvManagerClient::onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) {
    switch (code) {
        // A pointer to a virtual member still dispatches virtually, so naming the interface method
        // reaches the override in the concrete client object.
        case NOTIFY_CALLBACK: return serve(data, reply, &ITvManagerClient::notify);
        case EVENT_DTV_READY_POPUP_DIALOG:
            return serve(data, reply, &ITvManagerClient::PostEvent_DtvReadyPopupDialog);
        case EVENT_SCART_MUTE_OSD_MODE: return serve(data, reply, &ITvManagerClient::PostEvent_ScartMuteOsdMode);
        case EVENT_SIGNAL_UNLOCK: return serve(data, reply, &ITvManagerClient::PostEvent_SignalUnlock);
        case EVENT_SIGNAL_LOCK: return serve(data, reply, &ITvManagerClient::PostEvent_SignalLock);
        case EVENT_UTILITY: return serve(data, reply, &ITvManagerClient::PostEvent_UnityEvent);
        case EVENT_SCREEN_SAVER_MODE: return serve(data, reply, &ITvManagerClient::PostEvent_ScreenSaverMode);
        case EVENT_POPUP_DIALOG: return serve(data, reply, &ITvManagerClient::PostEvent_PopupDialog);
        case EVENT_4K2K_HDMI_DISABLE_PIP:
            return serve(data, reply, &ITvManagerClient::PostEvent_4k2kHDMIDisablePip);
        case EVENT_4K2K_HDMI_DISABLE_POP:
            return serve(data, reply, &ITvManagerClient::PostEvent_4k2kHDMIDisablePop);
        case EVENT_4K2K_HDMI_DISABLE_DUALVIEW:
            return serve(data, reply, &ITvManagerClient::PostEvent_4k2kHDMIDisableDualView);
        case EVENT_4K2K_HDMI_DISABLE_TRAVELINGMODE:
            return serve(data, reply, &ITvManagerClient::PostEvent_4k2kHDMIDisableTravelingMode);
        // The traced cases use the same name strings as the proxy's callTraced, so one event can
        // be matched on both sides.
        case EVENT_SIGAL_OFL_DET_NOTIFY:
            return serveTraced("EVENT_SIGAL_OFL_DET_NOTIFY", data, reply, &ITvManagerClient::PostEvent_OFLDetNotify);
        case EVENT_TV_MANAGER_CHANGE_LOCK:
            return serveTraced("EVENT_TV_MANAGER_CHANGE_LOCK", data, reply,
                               &ITvManagerClient::PostEvent_SigalChangeLock);
        case EVENT_TV_MANAGER_CHANGE_UNLOCK:
            return serveTraced("EVENT_TV_MANAGER_CHANGE_UNLOCK", data, reply,
                               &ITvManagerClient::PostEvent_SigalChangeUnlock);
        default:
            // The warning doesn't by itself mean failure: BBinder answers generic codes such as
            // the descriptor query and returns UNKNOWN_TRANSACTION for those it doesn't know.
            __android_log_print(ANDROID_LOG_WARN, "ITvManagerClient", "Receive unknown code(%08x)\n", code);
            return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android
