/*
 * Defines what an application implements to hear timer manager events. TimerManager receives each
 * event from the service and passes it on to the listener given to setListener, with one further
 * event for a lost connection. Objects are reference counted through RefBase, inherited virtually
 * so that a class with several such bases still has one count.
 */
#ifndef TIMERMANAGER_TIMERMANAGERLISTENER_H
#define TIMERMANAGER_TIMERMANAGERLISTENER_H

#include <stdint.h>

#include <utils/RefBase.h>

namespace android {

// The application's receiver of timer manager events; it runs on a binder thread.
class TimerManagerListener : virtual public RefBase {
public:
    // Every event is pure virtual, so an implementation must define them all, even those it
    // ignores. State shared with the application's other threads needs its own locking.
    virtual void notify(int32_t msgType, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_DestroyCountDown(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_OneSecondBeat(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_LastMinuteWarn(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_UpdateLastMinute(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_SignalLock(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_EpgTimeUp(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_EpgTimerCountDown(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_EpgTimerRecordStart(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_PvrNotifyRecordStop(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_OadTimeScan(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_Power(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_SystemClkChg(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    // Raised by the facade itself when its connection dies.
    virtual void PostEvent_QvServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual ~TimerManagerListener() {}
};

}  // namespace android

#endif
