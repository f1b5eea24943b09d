/*
 * Defines the calls that run from the timer manager service back to a client. The service holds
 * this interface, and each event crosses as a transaction code with three integers.
 * BnTimerManagerClient::onTransact receives it in the client's process, where TimerManager,
 * derived from that stub, implements the methods and forwards to its listener.
 */
#ifndef TIMERMANAGER_ITIMERMANAGERCLIENT_H
#define TIMERMANAGER_ITIMERMANAGERCLIENT_H

#include <stdint.h>

#include <binder/IInterface.h>

#include <serviceclient/Stub.h>

namespace android {

// The events the timer manager service posts to one connected client.
class ITimerManagerClient : public IInterface {
public:
    DECLARE_META_INTERFACE(TimerManagerClient)

    enum {
        // Numbered from 1 without gaps up to EVENT_TIMER_SYSTEM_CLK_CHG, which is 14. No later
        // value is pinned, so a new event belongs at the end.
        NOTIFY_CALLBACK = IBinder::FIRST_CALL_TRANSACTION,
        EVENT_NOTIFY_TEMPLATE,
        EVENT_DESTROY_COUNT_DOWN,
        EVENT_ONE_SECOND_BEAT,
        EVENT_LAST_MINUTE_WARN,
        EVENT_UPDATE_LAST_MINUTE,
        EVENT_SIGNAL_LOCK,
        EVENT_EPG_TIME_UP,
        EVENT_EPG_TIMER_COUNT_DOWN,
        EVENT_EPG_TIMER_RECORD_START,
        EVENT_PVR_NOTIFY_RECORD_STOP,
        EVENT_OAD_TIME_SCAN,
        // By position this is the code of PostEvent_Power, the thirteenth method, although the
        // names differ.
        EVENT_POWER_OFF,
        EVENT_TIMER_SYSTEM_CLK_CHG,
    };

    // All the events share this shape, so swapping two of them compiles without complaint; only
    // the code tells them apart on the wire.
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
};

// The client's side: unmarshals each event and calls the facade.
class BnTimerManagerClient : public serviceclient::Stub<ITimerManagerClient> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags = 0) override;
};

}  // namespace android

#endif
