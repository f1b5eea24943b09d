/*
 * Carries timer events from the service back to a client. On the sending side the proxy turns each
 * event method into a transaction with its own code and three int32_t values; on the receiving
 * side BnTimerManagerClient::onTransact maps the code back to the method of the same name. The
 * code is what selects the method, while the event number travels along as plain data. A new event
 * needs a proxy method and a case that agree on the code.
 */
#include <timermanager/ITimerManagerClient.h>

#include <android/log.h>

#include <serviceclient/Proxy.h>

namespace android {

// Used by the service to reach a connected client. All methods share one shape, three int32_t
// values and no result, so a wrong code would still unpack cleanly and merely call the wrong event
// method.
class BpTimerManagerClient : public serviceclient::Proxy<ITimerManagerClient> {
public:
    explicit BpTimerManagerClient(const sp<IBinder>& impl) : Proxy(impl) {}

    void notify(int32_t msgType, int32_t ext1, int32_t ext2) override { call(NOTIFY_CALLBACK, msgType, ext1, ext2); }
    void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        call(EVENT_NOTIFY_TEMPLATE, nEvt, ext1, ext2);
    }
    void PostEvent_DestroyCountDown(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        call(EVENT_DESTROY_COUNT_DOWN, nEvt, ext1, ext2);
    }
    void PostEvent_OneSecondBeat(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        call(EVENT_ONE_SECOND_BEAT, nEvt, ext1, ext2);
    }
    void PostEvent_LastMinuteWarn(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        call(EVENT_LAST_MINUTE_WARN, nEvt, ext1, ext2);
    }
    void PostEvent_UpdateLastMinute(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        call(EVENT_UPDATE_LAST_MINUTE, nEvt, ext1, ext2);
    }
    void PostEvent_SignalLock(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        call(EVENT_SIGNAL_LOCK, nEvt, ext1, ext2);
    }
    void PostEvent_EpgTimeUp(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        call(EVENT_EPG_TIME_UP, nEvt, ext1, ext2);
    }
    void PostEvent_EpgTimerCountDown(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        call(EVENT_EPG_TIMER_COUNT_DOWN, nEvt, ext1, ext2);
    }
    void PostEvent_EpgTimerRecordStart(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        call(EVENT_EPG_TIMER_RECORD_START, nEvt, ext1, ext2);
    }
    void PostEvent_PvrNotifyRecordStop(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        call(EVENT_PVR_NOTIFY_RECORD_STOP, nEvt, ext1, ext2);
    }
    void PostEvent_OadTimeScan(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        call(EVENT_OAD_TIME_SCAN, nEvt, ext1, ext2);
    }
    void PostEvent_Power(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        // The names differ here: PostEvent_Power travels under EVENT_POWER_OFF, and the stub pairs
        // the two in the same way.
        call(EVENT_POWER_OFF, nEvt, ext1, ext2);
    }
    void PostEvent_SystemClkChg(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        call(EVENT_TIMER_SYSTEM_CLK_CHG, nEvt, ext1, ext2);
    }
};

// Needs BpTimerManagerClient above it, because the generated asInterface creates one for a binder
// from another process.
IMPLEMENT_META_INTERFACE(TimerManagerClient, "koral.ITimerManagerClient")

status_t BnTimerManagerClient::onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) {
    using C = ITimerManagerClient;
    // There is no case for PostEvent_QvServiceDeadth: TimerManager raises that event itself in
    // binderDied, when the remote side can no longer send anything.
    switch (code) {
        case NOTIFY_CALLBACK: return serve(data, reply, &C::notify);
        case EVENT_NOTIFY_TEMPLATE: return serve(data, reply, &C::PostEvent_Template);
        case EVENT_DESTROY_COUNT_DOWN: return serve(data, reply, &C::PostEvent_DestroyCountDown);
        case EVENT_ONE_SECOND_BEAT: return serve(data, reply, &C::PostEvent_OneSecondBeat);
        case EVENT_LAST_MINUTE_WARN: return serve(data, reply, &C::PostEvent_LastMinuteWarn);
        case EVENT_UPDATE_LAST_MINUTE: return serve(data, reply, &C::PostEvent_UpdateLastMinute);
        case EVENT_SIGNAL_LOCK: return serve(data, reply, &C::PostEvent_SignalLock);
        case EVENT_EPG_TIME_UP: return serve(data, reply, &C::PostEvent_EpgTimeUp);
        case EVENT_EPG_TIMER_COUNT_DOWN: return serve(data, reply, &C::PostEvent_EpgTimerCountDown);
        case EVENT_EPG_TIMER_RECORD_START: return serve(data, reply, &C::PostEvent_EpgTimerRecordStart);
        case EVENT_PVR_NOTIFY_RECORD_STOP: return serve(data, reply, &C::PostEvent_PvrNotifyRecordStop);
        case EVENT_OAD_TIME_SCAN: return serve(data, reply, &C::PostEvent_OadTimeScan);
        case EVENT_POWER_OFF: return serve(data, reply, &C::PostEvent_Power);
        case EVENT_TIMER_SYSTEM_CLK_CHG: return serve(data, reply, &C::PostEvent_SystemClkChg);
        default:
            // The code is printed as eight hex digits, so 42 appears as 0000002a. Standard Binder
            // codes that the base class answers, such as the descriptor query, pass through here
            // too and are logged before they are handled.
            __android_log_print(ANDROID_LOG_WARN, "ITimerManagerClient", "Receive unknown code(%08x)\n", code);
            return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android
