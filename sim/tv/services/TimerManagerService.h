// The timer manager: the model's clock, time zone, 12/24-hour format, the
// EPG timer list, and the on and off timers as they were last set.
#ifndef TVSIM_TIMERMANAGERSERVICE_H
#define TVSIM_TIMERMANAGERSERVICE_H

#include <mutex>

#include <timermanager/ITimerManagerClient.h>
#include <timermanager/ITimerManagerService.h>

#include "Clock.h"
#include "Service.h"

namespace tvsim {

using android::EPG_EVENT_TIMER_INFO;
using android::ST_TIME;
using android::TimerOnTimeTvDes;

// State the timer manager keeps outside its connection objects, which reach it through their
// context. The on and off timers are single slots, so a later set replaces the earlier one.
struct TimerManagerContext : Service<android::ITimerManagerClient> {
    // The clock is built from the scenario's clock settings, so the scenario inside tv has to be
    // filled in before this context is constructed.
    TimerManagerContext(Tv& tv, bool traced) : Service(tv, kTimerManager, traced), clock(tv.scenario.clock) {}

    Clock clock;
    // One timer setting spans several of the fields below, so they need to be written and copied
    // out under one hold. Otherwise a reader on another thread could pair a new time with the old
    // period.
    std::mutex timersLock;
    // The braces value-initialise the time, so a get that comes before any set still reads defined
    // contents.
    ST_TIME offTime{};
    int32_t offPeriod = 0;
    // The four on-timer fields correspond to the four outputs of getOnTime; the off timer needs
    // only a time and a period.
    ST_TIME onTime{};
    int32_t onPeriod = 0;
    TimerOnTimeTvDes onTvDes{};
    int32_t onBootMode = 0;
};

// Holds no fields of its own and inherits its constructors, so whatever must outlive one request
// belongs in TimerManagerContext.
class TimerManagerConnection : public Connection<android::BnTimerManager, TimerManagerContext> {
public:
    using Connection::Connection;

    void disconnect() override;
    int32_t addEpgEvent(EPG_EVENT_TIMER_INFO stEPGEvent) override;
    void convertSeconds2StTime(uint32_t u32Second, ST_TIME* stTime) const override;
    uint32_t convertStTime2Seconds(const ST_TIME* stTime) override;
    bool delAllEpgEvent() override;
    bool delEpgEvent(int32_t epgEvent) override;
    void getClkTime(tm& sTime) override;
    // The count and the entry come from separate requests, so a deletion between them can leave an
    // index past the end. The bool result lets a caller notice that.
    bool getEpgTimerEventByIndex(EPG_EVENT_TIMER_INFO& stTimerInfo, uint32_t u32Index) override;
    uint32_t getEpgTimerEventCount() override;
    uint32_t getNextNDayClkTimeInSeconds(uint16_t u16Nday) override;
    void getStClkTime(ST_TIME& time) override;
    void getStOnTime(ST_TIME& time) override;
    int32_t getTimeZone() override;
    bool isTimeFormat12Hrs() override;
    void setClkTime(ST_TIME time, bool bSave) override;
    void setTimeFormat12Hrs() override;
    void setTimeFormat24Hrs() override;
    void setTimeZone(int32_t timezone, bool bSave) override;
    // Both values come back through references and there is no status result, so the reply cannot
    // tell a timer never set from one set to its initial values.
    void getOffModeStatus(ST_TIME& stTime, int32_t& enTimerPeriod) override;
    void setOffModeStatus(const ST_TIME& stTime, int32_t enTimerPeriod, bool bSave) override;
    void getUTCTimeOffset(int32_t& s32OffsetTime, int32_t& s32NextOffsetTime, uint32_t& u32NextTimeOfChange) override;
    void getOnTime(ST_TIME& stTime, int32_t& enTimerPeriod, TimerOnTimeTvDes& stOnTimeTvDesc,
                   int32_t& enBootMode) override;
    void setOnTime(const ST_TIME& stTime, int32_t enTimerPeriod, const TimerOnTimeTvDes& stOnTimeTvDesc, bool bSave,
                   bool boot_setup, int32_t enEpgTimerActionMode) override;
    int32_t getRtcClock() override;

    // Requests the model does not use.
    void cancelEpgTimerEvent(int32_t timeActing, bool checkEndTime) override;
    bool getEpgTimerRecordingProgram(EPG_EVENT_TIMER_INFO& stTimerInfo) const override;
    int32_t getSleeperState() override;
    bool isEpgScheduleRecordRemiderExist(int32_t secFromNow) override;
    int32_t isEpgTimerSettingValid(EPG_EVENT_TIMER_INFO stEPGEvent) override;
    void setSleepModeTime(int32_t enSleepTimeState) override;
    void setSleepTime(int32_t minutesTime) override;
    uint8_t getSleepModeTime() override;
    bool deletePastEpgTimer() override;
    bool execEpgTimerAction() override;
    void disablePowerOffMode(int32_t offTimerMode) override;
    int32_t getClockOffset() override;
    void setDebugMode(bool mode) override;
    void setDaylightSavingState(bool flag) override;
    bool getDaylightSavingState() override;
};

using TimerManagerEntry = Entry<android::BnTimerManagerService, android::ITimerManager, TimerManagerConnection>;

}  // namespace tvsim

#endif
