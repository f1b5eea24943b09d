#ifndef TIMERMANAGER_TIMERMANAGER_H
#define TIMERMANAGER_TIMERMANAGER_H

#include <stdint.h>
#include <time.h>

#include <binder/IBinder.h>
#include <utils/Mutex.h>

#include <serviceclient/SharedRef.h>
#include <timermanager/ITimerManager.h>
#include <timermanager/ITimerManagerClient.h>
#include <timermanager/ITimerManagerService.h>
#include <timermanager/TimerManagerListener.h>
#include <timermanager/TimerManagerTypes.h>

namespace android {

// The program's way to the timer manager service. Each object made by
// connect holds a connection of its own and is the client the service
// posts that connection's events to.
class TimerManager : public BnTimerManagerClient, public IBinder::DeathRecipient {
public:
    // Watches the service entry object: its death makes the next lookup start afresh.
    class DeathNotifier : public IBinder::DeathRecipient {
    public:
        DeathNotifier() {}
        ~DeathNotifier() override;
        void binderDied(const wp<IBinder>& who) override;
    };

    TimerManager();
    ~TimerManager() override;

    static const sp<ITimerManagerService>& getTimerManagerService();
    static sp<TimerManager> connect();
    void disconnect();
    status_t setListener(const sp<TimerManagerListener>& listener);

    // Events from the service, forwarded to the listener.
    void notify(int32_t msgType, int32_t ext1, int32_t ext2) override;
    void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_DestroyCountDown(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_OneSecondBeat(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_LastMinuteWarn(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_UpdateLastMinute(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_SignalLock(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_EpgTimeUp(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_EpgTimerCountDown(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_EpgTimerRecordStart(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_PvrNotifyRecordStop(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_OadTimeScan(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_Power(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_SystemClkChg(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    virtual void PostEvent_QvServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2);

    // Death of the connection.
    void binderDied(const wp<IBinder>& who) override;

    // Requests on this object's connection; without one each returns its
    // default and sends nothing (out-records are left as they were).
    int32_t addEpgEvent(EPG_EVENT_TIMER_INFO stEPGEvent);
    void cancelEpgTimerEvent(int32_t timeActing, bool checkEndTime);
    void convertSeconds2StTime(uint32_t u32Second, ST_TIME* stTime) const;
    uint32_t convertStTime2Seconds(const ST_TIME* stTime);
    bool delAllEpgEvent();
    bool delEpgEvent(int32_t epgEvent);
    void getClkTime(tm& sTime);
    bool getEpgTimerEventByIndex(EPG_EVENT_TIMER_INFO& stTimerInfo, uint32_t u32Index);
    uint32_t getEpgTimerEventCount();
    bool getEpgTimerRecordingProgram(EPG_EVENT_TIMER_INFO& stTimerInfo) const;
    uint32_t getNextNDayClkTimeInSeconds(uint16_t u16Nday);
    int32_t getSleeperState();
    void getStClkTime(ST_TIME& time);
    void getStOnTime(ST_TIME& time);
    int32_t getTimeZone();
    bool isEpgScheduleRecordRemiderExist(int32_t secFromNow);
    int32_t isEpgTimerSettingValid(EPG_EVENT_TIMER_INFO stEPGEvent);
    bool isTimeFormat12Hrs();
    void setClkTime(ST_TIME time, bool bSave);
    void setTimeFormat12Hrs();
    void setTimeFormat24Hrs();
    void setTimeZone(int32_t timezone, bool bSave);
    void getOffModeStatus(ST_TIME& stTime, int32_t& enTimerPeriod);
    void setOffModeStatus(const ST_TIME& stTime, int32_t enTimerPeriod, bool bSave);
    void getUTCTimeOffset(int32_t& s32OffsetTime, int32_t& s32NextOffsetTime, uint32_t& u32NextTimeOfChange);
    void getOnTime(ST_TIME& stTime, int32_t& enTimerPeriod, TimerOnTimeTvDes& stOnTimeTvDesc, int32_t& enBootMode);
    void setOnTime(const ST_TIME& stTime, int32_t enTimerPeriod, const TimerOnTimeTvDes& stOnTimeTvDesc, bool bSave,
                   bool boot_setup, int32_t enEpgTimerActionMode);
    void setSleepModeTime(int32_t enSleepTimeState);
    void setSleepTime(int32_t minutesTime);
    uint8_t getSleepModeTime();
    bool deletePastEpgTimer();
    bool execEpgTimerAction();
    void disablePowerOffMode(int32_t offTimerMode);
    int32_t getRtcClock();
    int32_t getClockOffset();
    void setDebugMode(bool mode);
    void setDaylightSavingState(bool flag);
    bool getDaylightSavingState();

private:
    static Mutex mLock;
    static sp<ITimerManagerService> mTimerManagerService;
    static sp<DeathNotifier> mDeathNotifier;

    // Replaced by connect, disconnect and binderDied (on a binder thread)
    // while any thread forwards a request: each read takes its own strong copy.
    serviceclient::SharedRef<ITimerManager> mTimerManager;
    sp<TimerManagerListener> mListener;
};

}  // namespace android

#endif
