/*
 * Sends each timer operation to the remote service as one Binder transaction and unpacks the
 * reply. Operations with plain inputs and at most one result go through the inherited call helper.
 * Those with several results, a tm or an EPG timer record build their parcels by hand:
 * startRequest, then the arguments, then transact, then reads in the order in which BnTimerManager
 * writes. The two private helpers hold the sequences for EPG timer records, and the macro at the
 * end ties the proxy to the interface descriptor. The proxy keeps no timer state of its own, so
 * each getter is a fresh round trip.
 */
#include <timermanager/ITimerManager.h>

#include <serviceclient/Proxy.h>

namespace android {

using serviceclient::read;
using serviceclient::writeAll;

class BpTimerManager : public serviceclient::Proxy<ITimerManager> {
public:
    explicit BpTimerManager(const sp<IBinder>& impl) : Proxy(impl) {}

    void disconnect() override { call(DISCONNECT); }

    int32_t addEpgEvent(EPG_EVENT_TIMER_INFO stEPGEvent) override {
        // The full layout is used for adding only; the other EPG timer requests here use the short
        // one, which leaves out the major and minor numbers. The stub chooses the same layout per
        // code, so both ends have to change together.
        return sendEpgTimer(TIMER_ADD_EPG_EVENT, stEPGEvent, EpgTimerLayout::Full);
    }

    void cancelEpgTimerEvent(int32_t timeActing, bool checkEndTime) override {
        call(TIMER_CANCEL_EPG_TIMER_EVENT, timeActing, checkEndTime);
    }

    // Without a record there is nothing to send or fill.
    void convertSeconds2StTime(uint32_t u32Second, ST_TIME* stTime) const override {
        // The record is dereferenced below both as an argument and as the target: its present
        // contents travel with the seconds, and the returned record replaces it whole.
        if (stTime == nullptr) return;
        *stTime = call<ST_TIME>(TIMER_CONVERT_SECONDS_2_ST_TIME, u32Second, *stTime);
    }

    uint32_t convertStTime2Seconds(const ST_TIME* stTime) override {
        // A null record gives 0 without a transaction, the same value that a converted time of 0
        // seconds would give.
        if (stTime == nullptr) return 0;
        return call<uint32_t>(TIMER_CONVERT_ST_TIME_2_SECONDS, *stTime);
    }

    bool delAllEpgEvent() override { return call<bool>(TIMER_DEL_ALL_EPG_EVENT); }
    bool delEpgEvent(int32_t epgEvent) override { return call<bool>(TIMER_DEL_EPG_EVENT, epgEvent); }

    void getClkTime(tm& sTime) override {
        Parcel data, reply;
        // Comes before any argument, because the stub checks the start of the request with admits
        // before it reads on.
        startRequest(data);
        // Flags of 0 make the transaction synchronous, so the reply is there to be read once
        // transact returns.
        remote()->transact(TIMER_GET_CLK_TIME, data, &reply, 0);
        readClockTime(reply, sTime);
    }

    bool getEpgTimerEventByIndex(EPG_EVENT_TIMER_INFO& stTimerInfo, uint32_t u32Index) override {
        // The index is passed as the trailing value and so lands behind the record, where the
        // stub's lambda reads it.
        return exchangeEpgTimer(TIMER_GET_EPG_TIMER_EVENT_BY_INDEX, stTimerInfo, u32Index);
    }

    uint32_t getEpgTimerEventCount() override { return call<uint32_t>(TIMER_GET_EPG_TIMER_EVENT_COUNT); }

    bool getEpgTimerRecordingProgram(EPG_EVENT_TIMER_INFO& stTimerInfo) const override {
        // Nothing follows the record in this request; the values in stTimerInfo are still sent
        // before they are replaced.
        return exchangeEpgTimer(TIMER_GET_EPG_TIMER_RECORDING_PROGRAM, stTimerInfo);
    }

    uint32_t getNextNDayClkTimeInSeconds(uint16_t u16Nday) override {
        // The day count travels as a uint16_t, so it ranges from 0 to 65535; widening it on one
        // side only would break the match with the stub.
        return call<uint32_t>(TIMER_GET_NEXT_N_DAY_CLK_TIME_IN_SEC, u16Nday);
    }
    int32_t getSleeperState() override { return call<int32_t>(TIMER_GET_SLEEPER_STATE); }
    // The service sees none of the old contents of time, which are overwritten whole by the
    // returned record.
    void getStClkTime(ST_TIME& time) override { time = call<ST_TIME>(TIMER_GET_ST_CLK_TIME); }
    void getStOnTime(ST_TIME& time) override { time = call<ST_TIME>(TIMER_GET_ST_ON_TIME); }
    int32_t getTimeZone() override { return call<int32_t>(TIMER_GET_TIME_ZONE); }
    bool isEpgScheduleRecordRemiderExist(int32_t secFromNow) override {
        return call<bool>(TIMER_IS_EPG_SCHEDULE_RECORD_REMIDER_EXIST, secFromNow);
    }

    int32_t isEpgTimerSettingValid(EPG_EVENT_TIMER_INFO stEPGEvent) override {
        return sendEpgTimer(TIMER_IS_EPG_TIMER_SETTING_VALID, stEPGEvent, EpgTimerLayout::Short);
    }

    bool isTimeFormat12Hrs() override { return call<bool>(TIMER_IS_TIME_FORMAT_12HRS); }
    void setClkTime(ST_TIME time, bool bSave) override { call(TIMER_SET_CLK_TIME, time, bSave); }
    void setTimeFormat12Hrs() override { call(TIMER_SET_TIME_FORMAT_12HRS); }
    void setTimeFormat24Hrs() override { call(TIMER_SET_TIME_FORMAT_24HRS); }
    void setTimeZone(int32_t timezone, bool bSave) override { call(TIMER_SET_TIME_ZONE, timezone, bSave); }

    void getOffModeStatus(ST_TIME& stTime, int32_t& enTimerPeriod) override {
        Parcel data, reply;
        startRequest(data);
        remote()->transact(TIMER_GET_OFF_MODE_STATUS, data, &reply, 0);
        // The record precedes the period in the reply, so it must be consumed first even if only
        // the period is of interest.
        readRecord(reply, stTime);
        enTimerPeriod = read<int32_t>(reply);
    }

    void setOffModeStatus(const ST_TIME& stTime, int32_t enTimerPeriod, bool bSave) override {
        call(TIMER_SET_OFF_MODE_STATUS, stTime, enTimerPeriod, bSave);
    }

    void getUTCTimeOffset(int32_t& s32OffsetTime, int32_t& s32NextOffsetTime,
                          uint32_t& u32NextTimeOfChange) override {
        Parcel data, reply;
        startRequest(data);
        remote()->transact(TIMER_GETUTCTIMEOFFSET, data, &reply, 0);
        // These three reads depend on their order alone: offset, next offset, time of change. The
        // last is unsigned, the first two are signed.
        s32OffsetTime = read<int32_t>(reply);
        s32NextOffsetTime = read<int32_t>(reply);
        u32NextTimeOfChange = read<uint32_t>(reply);
    }

    void getOnTime(ST_TIME& stTime, int32_t& enTimerPeriod, TimerOnTimeTvDes& stOnTimeTvDesc,
                   int32_t& enBootMode) override {
        Parcel data, reply;
        startRequest(data);
        remote()->transact(TIMER_GET_ON_TIME, data, &reply, 0);
        readRecord(reply, stTime);
        enTimerPeriod = read<int32_t>(reply);
        // The description sits between the two int32_t values; reading enBootMode earlier would
        // take bytes of the description for it.
        readRecord(reply, stOnTimeTvDesc);
        enBootMode = read<int32_t>(reply);
    }

    void setOnTime(const ST_TIME& stTime, int32_t enTimerPeriod, const TimerOnTimeTvDes& stOnTimeTvDesc, bool bSave,
                   bool boot_setup, int32_t enEpgTimerActionMode) override {
        // The arguments are written in the order listed, which has to be the parameter order of
        // ITimerManager::setOnTime, since the stub serves this code from that signature. The
        // neighbouring flags bSave and boot_setup would swap without a compile error.
        call(TIMER_SET_ON_TIME, stTime, enTimerPeriod, stOnTimeTvDesc, bSave, boot_setup, enEpgTimerActionMode);
    }

    void setSleepModeTime(int32_t enSleepTimeState) override { call(TIMER_SET_SLEEP_MODE_TIME, enSleepTimeState); }
    void setSleepTime(int32_t minutesTime) override { call(TIMER_SET_SLEEP_TIME, minutesTime); }
    uint8_t getSleepModeTime() override { return call<uint8_t>(TIMER_GET_SLEEP_MODE_TIME); }
    bool deletePastEpgTimer() override { return call<bool>(TIMER_DELETE_PAST_EPG_TIMER); }
    bool execEpgTimerAction() override { return call<bool>(TIMER_EXEC_EPG_TIMER_ACTION); }
    void disablePowerOffMode(int32_t offTimerMode) override { call(TIMER_DISABLE_POWER_OFF_MODE, offTimerMode); }
    int32_t getRtcClock() override { return call<int32_t>(TIMER_GET_RTC_CLOCK); }
    int32_t getClockOffset() override { return call<int32_t>(TIMER_GET_CLOCK_OFFSET); }
    void setDebugMode(bool mode) override { call(TIMER_SETDEBUGMODE, mode); }
    void setDaylightSavingState(bool flag) override { call(TIMER_SETDAYLIGHTSAVINGSTATE, flag); }
    bool getDaylightSavingState() override { return call<bool>(TIMER_GETDAYLIGHTSAVINGSTATE); }

private:
    // An EPG timer in the layout of its code; the reply is the result.
    int32_t sendEpgTimer(uint32_t code, const EPG_EVENT_TIMER_INFO& info, EpgTimerLayout layout) const {
        Parcel data, reply;
        startRequest(data);
        // Uses the layout chosen by the caller: Full from addEpgEvent, Short from
        // isEpgTimerSettingValid.
        writeEpgTimerInfo(data, info, layout);
        remote()->transact(code, data, &reply, 0);
        return read<int32_t>(reply);
    }

    // An EPG timer out and back in the short layout, the values in `after`
    // behind it; the record comes back first, the result last.
    template <typename... A>
    bool exchangeEpgTimer(uint32_t code, EPG_EVENT_TIMER_INFO& info, const A&... after) const {
        Parcel data, reply;
        startRequest(data);
        writeEpgTimerInfo(data, info, EpgTimerLayout::Short);
        // Writes one value for getEpgTimerEventByIndex and none for getEpgTimerRecordingProgram,
        // whose pack is empty.
        writeAll(data, after...);
        remote()->transact(code, data, &reply, 0);
        // The record has to be taken out before the bool, although the bool is what this method
        // returns; info is updated whatever that result is.
        readEpgTimerInfo(reply, info, EpgTimerLayout::Short);
        return read<bool>(reply);
    }
};

// Defines the descriptor and asInterface, which hands back the local object when the binder lives
// in this process and otherwise wraps it in a BpTimerManager. The macro forms that class name from
// its first argument, so the proxy must be defined above it. Client and service have to use the
// same descriptor.
IMPLEMENT_META_INTERFACE(TimerManager, "koral.ITimerManager")

}  // namespace android
