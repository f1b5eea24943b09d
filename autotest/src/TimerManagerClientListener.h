// The agent's timer manager listener: it takes every event and does nothing
// with them; the agent only reads the clock.
#ifndef AUTOTEST_TIMERMANAGERCLIENTLISTENER_H
#define AUTOTEST_TIMERMANAGERCLIENTLISTENER_H

#include <timermanager/TimerManager.h>
#include <timermanager/TimerManagerListener.h>

using android::sp;
using android::TimerManager;
using android::TimerManagerListener;

class TimerManagerClientListener : public TimerManagerListener {
public:
    explicit TimerManagerClientListener(const sp<TimerManager>& timerManager) : mTimerManager(timerManager) {}

    void notify(int32_t /*msgType*/, int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_Template(int32_t /*nEvt*/, int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_DestroyCountDown(int32_t /*nEvt*/, int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_OneSecondBeat(int32_t /*nEvt*/, int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_LastMinuteWarn(int32_t /*nEvt*/, int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_UpdateLastMinute(int32_t /*nEvt*/, int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_SignalLock(int32_t /*nEvt*/, int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_EpgTimeUp(int32_t /*nEvt*/, int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_EpgTimerCountDown(int32_t /*nEvt*/, int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_EpgTimerRecordStart(int32_t /*nEvt*/, int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_PvrNotifyRecordStop(int32_t /*nEvt*/, int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_OadTimeScan(int32_t /*nEvt*/, int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_Power(int32_t /*nEvt*/, int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_SystemClkChg(int32_t /*nEvt*/, int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_QvServiceDeadth(int32_t /*nEvt*/, int32_t /*ext1*/, int32_t /*ext2*/) override {}

private:
    sp<TimerManager> mTimerManager;
};

#endif
