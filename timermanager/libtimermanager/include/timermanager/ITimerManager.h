/*
 * Defines the requests a client can send to the timer manager over binder, and the stub that
 * receives them. A request travels as a transaction code with its arguments in a Parcel;
 * BnTimerManager::onTransact takes the code, and the implementation supplies the pure virtual
 * methods of ITimerManager. Private handlers serve requests whose records or several results need
 * more than a plain value. Both processes must agree on the codes and on the order of values in
 * each Parcel.
 */
#ifndef TIMERMANAGER_ITIMERMANAGER_H
#define TIMERMANAGER_ITIMERMANAGER_H

#include <stdint.h>
#include <time.h>

#include <binder/IInterface.h>
#include <binder/Parcel.h>

#include <serviceclient/Stub.h>
#include <timermanager/TimerManagerTypes.h>

namespace android {

// The timer manager service's requests: clock, time zone, on/off and sleep
// timers, EPG timers.
class ITimerManager : public IInterface {
public:
    // Declares the interface descriptor and asInterface, which turns a plain binder into this
    // interface.
    DECLARE_META_INTERFACE(TimerManager)

    enum {
        // Codes count up from FIRST_CALL_TRANSACTION, which is 1, so TIMER_ADD_EPG_EVENT is 2.
        // Inserting, removing or moving an entry shifts the ones after it, up to the next written
        // value, and breaks peers built with the old numbers.
        DISCONNECT = IBinder::FIRST_CALL_TRANSACTION,
        TIMER_ADD_EPG_EVENT,
        TIMER_CANCEL_EPG_TIMER_EVENT,
        TIMER_CONVERT_SECONDS_2_ST_TIME,
        TIMER_CONVERT_ST_TIME_2_SECONDS,
        TIMER_DEL_ALL_EPG_EVENT,
        TIMER_DEL_EPG_EVENT,
        TIMER_GET_CLK_TIME,
        TIMER_GET_EPG_TIMER_EVENT_BY_INDEX,
        TIMER_GET_EPG_TIMER_EVENT_COUNT,
        TIMER_GET_EPG_TIMER_RECORDING_PROGRAM,
        TIMER_GET_NEXT_N_DAY_CLK_TIME_IN_SEC,
        TIMER_GET_SLEEPER_STATE,
        TIMER_GET_ST_CLK_TIME,
        TIMER_GET_ST_ON_TIME,
        TIMER_GET_TIME_ZONE,
        TIMER_IS_EPG_SCHEDULE_RECORD_REMIDER_EXIST,
        TIMER_IS_EPG_TIMER_SETTING_VALID,
        TIMER_IS_TIME_FORMAT_12HRS,
        TIMER_SET_CLK_TIME,
        TIMER_SET_TIME_FORMAT_12HRS,
        TIMER_SET_TIME_FORMAT_24HRS,
        TIMER_SET_TIME_ZONE,
        TIMER_GET_OFF_MODE_STATUS,
        TIMER_SET_OFF_MODE_STATUS,
        // Counting would give 26 here as well, since TIMER_SET_OFF_MODE_STATUS is 25. The written
        // value pins this code and those counted from it, so a change further up cannot move them.
        TIMER_GET_ON_TIME = 26,
        TIMER_SET_ON_TIME,
        TIMER_SET_SLEEP_MODE_TIME,
        TIMER_SET_SLEEP_TIME,
        TIMER_GET_SLEEP_MODE_TIME,
        TIMER_DELETE_PAST_EPG_TIMER,
        TIMER_EXEC_EPG_TIMER_ACTION,
        TIMER_DISABLE_POWER_OFF_MODE,
        TIMER_GET_RTC_CLOCK,
        TIMER_GET_CLOCK_OFFSET,
        TIMER_SETDEBUGMODE,
        // Pinned like 26 above: TIMER_SETDEBUGMODE is 36, and the two daylight saving codes follow
        // as 38 and 39.
        TIMER_GETUTCTIMEOFFSET = 37,
        TIMER_SETDAYLIGHTSAVINGSTATE,
        TIMER_GETDAYLIGHTSAVINGSTATE,
    };

    // Apart from getUTCTimeOffset, the methods stand in the order of their codes. Moving a
    // declaration does not change the wire, because only the enum sets the numbers.
    virtual void disconnect() = 0;
    virtual int32_t addEpgEvent(EPG_EVENT_TIMER_INFO stEPGEvent) = 0;
    virtual void cancelEpgTimerEvent(int32_t timeActing, bool checkEndTime) = 0;
    // The result goes into the caller's record through the pointer, unlike the reverse conversion,
    // which returns its number.
    virtual void convertSeconds2StTime(uint32_t u32Second, ST_TIME* stTime) const = 0;
    virtual uint32_t convertStTime2Seconds(const ST_TIME* stTime) = 0;
    virtual bool delAllEpgEvent() = 0;
    virtual bool delEpgEvent(int32_t epgEvent) = 0;
    virtual void getClkTime(tm& sTime) = 0;
    virtual bool getEpgTimerEventByIndex(EPG_EVENT_TIMER_INFO& stTimerInfo, uint32_t u32Index) = 0;
    virtual uint32_t getEpgTimerEventCount() = 0;
    virtual bool getEpgTimerRecordingProgram(EPG_EVENT_TIMER_INFO& stTimerInfo) const = 0;
    virtual uint32_t getNextNDayClkTimeInSeconds(uint16_t u16Nday) = 0;
    virtual int32_t getSleeperState() = 0;
    // This and getStOnTime share one signature, which lets onOutStTime serve both; changing either
    // one breaks that.
    virtual void getStClkTime(ST_TIME& time) = 0;
    virtual void getStOnTime(ST_TIME& time) = 0;
    virtual int32_t getTimeZone() = 0;
    virtual bool isEpgScheduleRecordRemiderExist(int32_t secFromNow) = 0;
    virtual int32_t isEpgTimerSettingValid(EPG_EVENT_TIMER_INFO stEPGEvent) = 0;
    virtual bool isTimeFormat12Hrs() = 0;
    virtual void setClkTime(ST_TIME time, bool bSave) = 0;
    virtual void setTimeFormat12Hrs() = 0;
    virtual void setTimeFormat24Hrs() = 0;
    virtual void setTimeZone(int32_t timezone, bool bSave) = 0;
    // Both parameters are results; setOffModeStatus takes the same pair as input, with bSave
    // added.
    virtual void getOffModeStatus(ST_TIME& stTime, int32_t& enTimerPeriod) = 0;
    virtual void setOffModeStatus(const ST_TIME& stTime, int32_t enTimerPeriod, bool bSave) = 0;
    // Code 37, although it stands here.
    virtual void getUTCTimeOffset(int32_t& s32OffsetTime, int32_t& s32NextOffsetTime,
                                  uint32_t& u32NextTimeOfChange) = 0;
    // All four parameters are results. The pair is not symmetric: enBootMode is only read here,
    // while setOnTime takes boot_setup and enEpgTimerActionMode, which this call does not return.
    virtual void getOnTime(ST_TIME& stTime, int32_t& enTimerPeriod, TimerOnTimeTvDes& stOnTimeTvDesc,
                           int32_t& enBootMode) = 0;
    virtual void setOnTime(const ST_TIME& stTime, int32_t enTimerPeriod, const TimerOnTimeTvDes& stOnTimeTvDesc,
                           bool bSave, bool boot_setup, int32_t enEpgTimerActionMode) = 0;
    virtual void setSleepModeTime(int32_t enSleepTimeState) = 0;
    virtual void setSleepTime(int32_t minutesTime) = 0;
    virtual uint8_t getSleepModeTime() = 0;
    virtual bool deletePastEpgTimer() = 0;
    virtual bool execEpgTimerAction() = 0;
    virtual void disablePowerOffMode(int32_t offTimerMode) = 0;
    virtual int32_t getRtcClock() = 0;
    virtual int32_t getClockOffset() = 0;
    virtual void setDebugMode(bool mode) = 0;
    virtual void setDaylightSavingState(bool flag) = 0;
    virtual bool getDaylightSavingState() = 0;
};

// The service's side: unmarshals each request and calls the implementation.
class BnTimerManager : public serviceclient::Stub<ITimerManager> {
public:
    // Called by binder with the code the client sent, on a thread of the service's pool when the
    // call comes from another process.
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags = 0) override;

private:
    // An EPG timer request: operation(record) gives the result.
    template <typename OPERATION>
    status_t onEpgTimer(const Parcel& data, Parcel* reply, EpgTimerLayout layout, OPERATION operation);
    // An EPG timer sent and returned in the short layout: operation(record) gives the result.
    template <typename OPERATION>
    status_t onEpgTimerExchange(const Parcel& data, Parcel* reply, OPERATION operation);
    status_t onConvertSeconds2StTime(const Parcel& data, Parcel* reply);
    status_t onConvertStTime2Seconds(const Parcel& data, Parcel* reply);
    status_t onClkTime(const Parcel& data, Parcel* reply);
    // The member pointer chooses the request, for example &ITimerManager::getStClkTime or
    // &ITimerManager::getStOnTime; any method that only fills one ST_TIME fits.
    status_t onOutStTime(void (ITimerManager::*operation)(ST_TIME&), const Parcel& data, Parcel* reply);
    status_t onOffModeStatus(const Parcel& data, Parcel* reply);
    status_t onUTCTimeOffset(const Parcel& data, Parcel* reply);
    status_t onOnTime(const Parcel& data, Parcel* reply);
};

}  // namespace android

#endif
