/*
 * Stands in for the real service behind the BnTimerManager stub, so that a test can check how
 * requests are decoded and replies encoded. An operation passes its inputs to script.got() and
 * then takes its results, output parameters first and return value last, from script.next(). The
 * test loads the script before the transaction and afterwards compares what was received and
 * whether answers are left over. Since the script has no field names, the order of the calls here
 * has to follow the wire order of the request and the reply.
 */
#ifndef TIMERMANAGER_TESTS_FAKETIMERMANAGER_H
#define TIMERMANAGER_TESTS_FAKETIMERMANAGER_H

// A timer manager service that records what each operation is handed, in
// wire order, and answers from the case's script in reply order.

#include <timermanager/ITimerManager.h>

#include <wire/Wire.h>

namespace android {

class FakeTimerManager : public BnTimerManager {
public:
    // Shared by the operations: holds both the answers still to give and the values received so
    // far.
    wire::Script script;
    // The whole record the last EPG timer operation was handed.
    EPG_EVENT_TIMER_INFO lastEvent = {};

    // got() without values still leaves a trace that the operation ran, which is all a test can
    // see of a call with no input and no result.
    void disconnect() override { script.got(); }
    int32_t addEpgEvent(EPG_EVENT_TIMER_INFO stEPGEvent) override {
        // True selects the full layout, so major and minor number are recorded too; in the other
        // operations that take an event they are not.
        gotEvent(stEPGEvent, true);
        return script.next<int32_t>();
    }
    void cancelEpgTimerEvent(int32_t timeActing, bool checkEndTime) override { script.got(timeActing, checkEndTime); }
    // stTime is input as well as output: its incoming fields are recorded after the seconds,
    // before fillTime() overwrites them.
    void convertSeconds2StTime(uint32_t u32Second, ST_TIME* stTime) const override {
        mutableScript().got(u32Second);
        gotTime(*stTime);
        fillTime(*stTime);
    }
    uint32_t convertStTime2Seconds(const ST_TIME* stTime) override {
        gotTime(*stTime);
        return script.next<uint32_t>();
    }
    bool delAllEpgEvent() override { script.got(); return script.next<bool>(); }
    bool delEpgEvent(int32_t epgEvent) override { script.got(epgEvent); return script.next<bool>(); }
    void getClkTime(tm& sTime) override {
        script.got();
        // Takes seven answers in the order in which readClockTime() reads them; the other tm
        // fields are left alone.
        for (int* field : {&sTime.tm_sec, &sTime.tm_min, &sTime.tm_hour, &sTime.tm_mday, &sTime.tm_mon,
                           &sTime.tm_year, &sTime.tm_wday}) {
            *field = script.next<int>();
        }
    }
    bool getEpgTimerEventByIndex(EPG_EVENT_TIMER_INFO& stTimerInfo, uint32_t u32Index) override {
        // Records the incoming event before fillEvent() replaces it; the index follows because it
        // comes after the record in the request.
        gotEvent(stTimerInfo, false);
        script.got(u32Index);
        fillEvent(stTimerInfo);
        return script.next<bool>();
    }
    uint32_t getEpgTimerEventCount() override { script.got(); return script.next<uint32_t>(); }
    bool getEpgTimerRecordingProgram(EPG_EVENT_TIMER_INFO& stTimerInfo) const override {
        // gotEvent() also stores lastEvent, so the whole object has to lose its const here, not
        // just the script.
        auto* self = const_cast<FakeTimerManager*>(this);
        self->gotEvent(stTimerInfo, false);
        self->fillEvent(stTimerInfo);
        return self->script.next<bool>();
    }
    uint32_t getNextNDayClkTimeInSeconds(uint16_t u16Nday) override {
        script.got(u16Nday);
        return script.next<uint32_t>();
    }
    int32_t getSleeperState() override { script.got(); return script.next<int32_t>(); }
    void getStClkTime(ST_TIME& time) override { script.got(); fillTime(time); }
    void getStOnTime(ST_TIME& time) override { script.got(); fillTime(time); }
    int32_t getTimeZone() override { script.got(); return script.next<int32_t>(); }
    bool isEpgScheduleRecordRemiderExist(int32_t secFromNow) override {
        script.got(secFromNow);
        return script.next<bool>();
    }
    int32_t isEpgTimerSettingValid(EPG_EVENT_TIMER_INFO stEPGEvent) override {
        gotEvent(stEPGEvent, false);
        return script.next<int32_t>();
    }
    bool isTimeFormat12Hrs() override { script.got(); return script.next<bool>(); }
    void setClkTime(ST_TIME time, bool bSave) override { gotTime(time); script.got(bSave); }
    void setTimeFormat12Hrs() override { script.got(); }
    void setTimeFormat24Hrs() override { script.got(); }
    void setTimeZone(int32_t timezone, bool bSave) override { script.got(timezone, bSave); }
    void getOffModeStatus(ST_TIME& stTime, int32_t& enTimerPeriod) override {
        script.got();
        fillTime(stTime);
        enTimerPeriod = script.next<int32_t>();
    }
    void setOffModeStatus(const ST_TIME& stTime, int32_t enTimerPeriod, bool bSave) override {
        // Two got() calls form one list: the six time values come first, then period and save
        // flag.
        gotTime(stTime);
        script.got(enTimerPeriod, bSave);
    }
    void getUTCTimeOffset(int32_t& s32OffsetTime, int32_t& s32NextOffsetTime,
                          uint32_t& u32NextTimeOfChange) override {
        script.got();
        s32OffsetTime = script.next<int32_t>();
        s32NextOffsetTime = script.next<int32_t>();
        u32NextTimeOfChange = script.next<uint32_t>();
    }
    void getOnTime(ST_TIME& stTime, int32_t& enTimerPeriod, TimerOnTimeTvDes& stOnTimeTvDesc,
                   int32_t& enBootMode) override {
        // Takes 6 + 1 + 3 + 1 = 11 answers: time, period, the on-time description, boot mode.
        // Separate statements keep that order fixed.
        script.got();
        fillTime(stTime);
        enTimerPeriod = script.next<int32_t>();
        stOnTimeTvDesc.enTVSrc = script.next<int32_t>();
        stOnTimeTvDesc.u16ChNo = script.next<uint16_t>();
        stOnTimeTvDesc.u8Vol = script.next<uint8_t>();
        enBootMode = script.next<int32_t>();
    }
    void setOnTime(const ST_TIME& stTime, int32_t enTimerPeriod, const TimerOnTimeTvDes& stOnTimeTvDesc, bool bSave,
                   bool boot_setup, int32_t enEpgTimerActionMode) override {
        gotTime(stTime);
        script.got(enTimerPeriod, stOnTimeTvDesc.enTVSrc, stOnTimeTvDesc.u16ChNo, stOnTimeTvDesc.u8Vol, bSave,
                   boot_setup, enEpgTimerActionMode);
    }
    void setSleepModeTime(int32_t enSleepTimeState) override { script.got(enSleepTimeState); }
    void setSleepTime(int32_t minutesTime) override { script.got(minutesTime); }
    uint8_t getSleepModeTime() override { script.got(); return script.next<uint8_t>(); }
    bool deletePastEpgTimer() override { script.got(); return script.next<bool>(); }
    bool execEpgTimerAction() override { script.got(); return script.next<bool>(); }
    void disablePowerOffMode(int32_t offTimerMode) override { script.got(offTimerMode); }
    int32_t getRtcClock() override { script.got(); return script.next<int32_t>(); }
    int32_t getClockOffset() override { script.got(); return script.next<int32_t>(); }
    void setDebugMode(bool mode) override { script.got(mode); }
    void setDaylightSavingState(bool flag) override { script.got(flag); }
    bool getDaylightSavingState() override { script.got(); return script.next<bool>(); }

private:
    // The two const operations record too.
    wire::Script& mutableScript() const { return const_cast<FakeTimerManager*>(this)->script; }

    // Must list the fields in the order of writeRecord(), or the received list would not match the
    // request words.
    void gotTime(const ST_TIME& t) const {
        mutableScript().got(t.u16Year, t.u8Month, t.u8Day, t.u8Hour, t.u8Minute, t.u8Second);
    }
    void fillTime(ST_TIME& t) const {
        wire::Script& s = mutableScript();
        // One answer per statement, because next() consumes the script and the year has to come
        // out first.
        t.u16Year = s.next<uint16_t>();
        t.u8Month = s.next<uint8_t>();
        t.u8Day = s.next<uint8_t>();
        t.u8Hour = s.next<uint8_t>();
        t.u8Minute = s.next<uint8_t>();
        t.u8Second = s.next<uint8_t>();
    }
    // Records the fields of the layout that carried the record.
    void gotEvent(const EPG_EVENT_TIMER_INFO& e, bool full) {
        // Keeps major and minor number as well, so a test can see what they hold after a short
        // layout, for which the script does not record them.
        lastEvent = e;
        script.got(e.u16CheckSum, e.enTimerType, e.enRepeatMode, e.u32StartTime, e.u32DurationTime, e.u8ServiceType,
                   e.u16ServiceNumber, e.u16EventID);
        // Between the event ID and the flag, where writeEpgTimerInfo() puts them: 11 values in
        // all, against 9 without.
        if (full) script.got(e.u16MajorNumber, e.u16MinorNumber);
        script.got(e.bIsEndTimeBeforeStart);
    }
    // Fills the fields of the short layout.
    void fillEvent(EPG_EVENT_TIMER_INFO& e) {
        // Nine answers; major and minor number keep their incoming values.
        e.u16CheckSum = script.next<uint16_t>();
        e.enTimerType = script.next<uint8_t>();
        e.enRepeatMode = script.next<uint8_t>();
        e.u32StartTime = script.next<uint32_t>();
        e.u32DurationTime = script.next<uint32_t>();
        e.u8ServiceType = script.next<uint8_t>();
        e.u16ServiceNumber = script.next<uint16_t>();
        e.u16EventID = script.next<uint16_t>();
        e.bIsEndTimeBeforeStart = script.next<bool>();
    }
};

}  // namespace android

#endif
