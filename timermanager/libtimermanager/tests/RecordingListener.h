/*
 * Turns each callback of the listener into one logged event that a test can inspect later. The
 * overrides all have the same signature, so the fixed number each passes to record() is what tells
 * them apart; the three arguments go along unchanged and in order. record() comes from the
 * EventLog base, which the test also queries for the result.
 */
#ifndef TIMERMANAGER_TESTS_RECORDINGLISTENER_H
#define TIMERMANAGER_TESTS_RECORDINGLISTENER_H

// A listener that records each event with its slot (0 for notify, 14 for
// PostEvent_QvServiceDeadth); events arrive on binder threads, so a test
// waits for a number of them.

#include <timermanager/TimerManagerListener.h>

#include <wire/ProcessTesting.h>

namespace timercases {

using wire::Event;

class RecordingListener : public android::TimerManagerListener, public wire::EventLog {
public:
    // For the events that arrive as transactions the slot is the code minus one, as in
    // clientCases(): code 1 is slot 0, code 14 slot 13.
    void notify(int32_t a, int32_t b, int32_t c) override { record(0, a, b, c); }
    void PostEvent_Template(int32_t a, int32_t b, int32_t c) override { record(1, a, b, c); }
    void PostEvent_DestroyCountDown(int32_t a, int32_t b, int32_t c) override { record(2, a, b, c); }
    void PostEvent_OneSecondBeat(int32_t a, int32_t b, int32_t c) override { record(3, a, b, c); }
    void PostEvent_LastMinuteWarn(int32_t a, int32_t b, int32_t c) override { record(4, a, b, c); }
    void PostEvent_UpdateLastMinute(int32_t a, int32_t b, int32_t c) override { record(5, a, b, c); }
    void PostEvent_SignalLock(int32_t a, int32_t b, int32_t c) override { record(6, a, b, c); }
    void PostEvent_EpgTimeUp(int32_t a, int32_t b, int32_t c) override { record(7, a, b, c); }
    void PostEvent_EpgTimerCountDown(int32_t a, int32_t b, int32_t c) override { record(8, a, b, c); }
    void PostEvent_EpgTimerRecordStart(int32_t a, int32_t b, int32_t c) override { record(9, a, b, c); }
    void PostEvent_PvrNotifyRecordStop(int32_t a, int32_t b, int32_t c) override { record(10, a, b, c); }
    void PostEvent_OadTimeScan(int32_t a, int32_t b, int32_t c) override { record(11, a, b, c); }
    void PostEvent_Power(int32_t a, int32_t b, int32_t c) override { record(12, a, b, c); }
    void PostEvent_SystemClkChg(int32_t a, int32_t b, int32_t c) override { record(13, a, b, c); }
    // Has no transaction code; the facade raises it itself, and the number must equal kDeathSlot.
    void PostEvent_QvServiceDeadth(int32_t a, int32_t b, int32_t c) override { record(14, a, b, c); }
};

}  // namespace timercases

#endif
