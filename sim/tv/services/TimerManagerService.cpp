/*
 * Answers time and timer requests from three kinds of state. The shared clock holds the current
 * time, time zone, hour format and the list of EPG timers. The on and off times live in the
 * context and are read and written under timersLock, because requests from several clients can run
 * on different threads. A few modes are only stored in the service's settings. Seconds and the
 * wire's ST_TIME are converted through CivilTime by the helpers at the top, and EPG timers through
 * EpgTimerSpec, which holds fewer fields than the wire structure.
 */
#include "TimerManagerService.h"

namespace tvsim {

namespace {

// The weekday that civilTime() also works out is dropped here; getClkTime() is the request that
// passes it on.
ST_TIME stTime(int64_t seconds) {
    const CivilTime c = civilTime(seconds);
    ST_TIME t{};
    t.u16Year = uint16_t(c.year);
    t.u8Month = uint8_t(c.month);
    t.u8Day = uint8_t(c.day);
    t.u8Hour = uint8_t(c.hour);
    t.u8Minute = uint8_t(c.minute);
    t.u8Second = uint8_t(c.second);
    return t;
}

int64_t secondsOf(const ST_TIME& t) {
    // The qualified name selects the model's conversion from CivilTime, not this function of the
    // same name.
    return tvsim::secondsOf(CivilTime{t.u16Year, t.u8Month, t.u8Day, t.u8Hour, t.u8Minute, t.u8Second, 0});
}

// Keeps five fields. Repeat mode, service type and the rest are not stored, which is why
// fillShort() has to send constants for them.
EpgTimerSpec specOf(const EPG_EVENT_TIMER_INFO& info) {
    EpgTimerSpec spec;
    spec.startTime = info.u32StartTime;
    spec.durationTime = info.u32DurationTime;
    spec.serviceNumber = info.u16ServiceNumber;
    spec.eventId = info.u16EventID;
    spec.timerType = info.enTimerType;
    return spec;
}

// Only the fields of the short layout, which is what the getters send.
void fillShort(const EpgTimerSpec& spec, EPG_EVENT_TIMER_INFO& info) {
    info.u16CheckSum = 0;
    info.enTimerType = spec.timerType;
    info.enRepeatMode = 0;
    info.u32StartTime = spec.startTime;
    info.u32DurationTime = spec.durationTime;
    // The spec does not remember a service type, so every timer is reported with this one,
    // whatever the client sent in addEpgEvent().
    info.u8ServiceType = kServiceDtvTv;
    info.u16ServiceNumber = spec.serviceNumber;
    info.u16EventID = spec.eventId;
    info.bIsEndTimeBeforeStart = false;
}

}  // namespace

void TimerManagerConnection::disconnect() {
    mCtx.trace("disconnect");
    dropClient();
}

int32_t TimerManagerConnection::addEpgEvent(EPG_EVENT_TIMER_INFO stEPGEvent) {
    mCtx.trace("addEpgEvent", stEPGEvent.u32StartTime, stEPGEvent.u32DurationTime, stEPGEvent.u16ServiceNumber,
               stEPGEvent.u16EventID);
    return mCtx.clock.addTimer(specOf(stEPGEvent));
}

// Converts the argument only and does not read the clock. The method can be const because mCtx is
// a reference, and constness does not reach the object behind it.
void TimerManagerConnection::convertSeconds2StTime(uint32_t u32Second, ST_TIME* time) const {
    mCtx.trace("convertSeconds2StTime", u32Second);
    *time = stTime(u32Second);
}

// The 64-bit result is cut to 32 bits for the reply, so only times from 0 to 4294967295 seconds
// come through unchanged.
uint32_t TimerManagerConnection::convertStTime2Seconds(const ST_TIME* time) {
    mCtx.trace("convertStTime2Seconds", time->u16Year, time->u8Month, time->u8Day, time->u8Hour, time->u8Minute,
               time->u8Second);
    return uint32_t(secondsOf(*time));
}

bool TimerManagerConnection::delAllEpgEvent() {
    mCtx.trace("delAllEpgEvent");
    mCtx.clock.deleteAllTimers();
    return true;
}

bool TimerManagerConnection::delEpgEvent(int32_t epgEvent) {
    mCtx.trace("delEpgEvent", epgEvent);
    return mCtx.clock.deleteTimer(epgEvent);
}

void TimerManagerConnection::getClkTime(tm& sTime) {
    mCtx.trace("getClkTime");
    const CivilTime c = civilTime(mCtx.clock.now());
    sTime.tm_sec = c.second;
    sTime.tm_min = c.minute;
    sTime.tm_hour = c.hour;
    sTime.tm_mday = c.day;
    // The C library's tm counts months from 0 and years from 1900, so March 2024 becomes tm_mon 2
    // and tm_year 124. The fields tm_yday and tm_isdst are not written and keep the caller's
    // values.
    sTime.tm_mon = c.month - 1;
    sTime.tm_year = c.year - 1900;
    sTime.tm_wday = c.wday;
}

bool TimerManagerConnection::getEpgTimerEventByIndex(EPG_EVENT_TIMER_INFO& stTimerInfo, uint32_t u32Index) {
    mCtx.trace("getEpgTimerEventByIndex", u32Index);
    // Works on a local copy, so the bounds check and the read see the same list even if another
    // client deletes a timer in between.
    const std::vector<EpgTimerSpec> timers = mCtx.clock.timers();
    // With three timers the valid indexes are 0 to 2. Index 3 gives false and leaves stTimerInfo
    // untouched.
    if (u32Index >= timers.size()) return false;
    fillShort(timers[u32Index], stTimerInfo);
    return true;
}

// The count can be out of date by the next request, so a client walking the list has to expect
// false from getEpgTimerEventByIndex().
uint32_t TimerManagerConnection::getEpgTimerEventCount() {
    mCtx.trace("getEpgTimerEventCount");
    return uint32_t(mCtx.clock.timers().size());
}

uint32_t TimerManagerConnection::getNextNDayClkTimeInSeconds(uint16_t u16Nday) {
    mCtx.trace("getNextNDayClkTimeInSeconds", u16Nday);
    // The same time of day n days ahead: 2 adds 172800 seconds. The widening comes before the
    // multiplication because 65535 days is 5662224000 seconds, more than a 32-bit int holds.
    return uint32_t(mCtx.clock.now() + int64_t(u16Nday) * 86400);
}

void TimerManagerConnection::getStClkTime(ST_TIME& time) {
    mCtx.trace("getStClkTime");
    time = stTime(mCtx.clock.now());
}

void TimerManagerConnection::getStOnTime(ST_TIME& time) {
    mCtx.trace("getStOnTime");
    // ST_TIME has several fields, so an unlocked copy could mix an old and a new time while
    // setOnTime() runs.
    std::lock_guard<std::mutex> lock(mCtx.timersLock);
    time = mCtx.onTime;
}

int32_t TimerManagerConnection::getTimeZone() {
    mCtx.trace("getTimeZone");
    return mCtx.clock.timeZone();
}

bool TimerManagerConnection::isTimeFormat12Hrs() {
    mCtx.trace("isTimeFormat12Hrs");
    return mCtx.clock.format12Hrs();
}

// bSave is only traced; the clock is set the same way for either value.
void TimerManagerConnection::setClkTime(ST_TIME time, bool bSave) {
    mCtx.trace("setClkTime", time.u16Year, time.u8Month, time.u8Day, time.u8Hour, time.u8Minute, time.u8Second, bSave);
    mCtx.clock.set(secondsOf(time));
}

void TimerManagerConnection::setTimeFormat12Hrs() {
    mCtx.trace("setTimeFormat12Hrs");
    mCtx.clock.setFormat12Hrs(true);
}

void TimerManagerConnection::setTimeFormat24Hrs() {
    mCtx.trace("setTimeFormat24Hrs");
    mCtx.clock.setFormat12Hrs(false);
}

void TimerManagerConnection::setTimeZone(int32_t timezone, bool bSave) {
    mCtx.trace("setTimeZone", timezone, bSave);
    mCtx.clock.setTimeZone(timezone);
}

// The parameter stTime hides the helper function of that name inside this method, as it does in
// the other on and off time methods.
void TimerManagerConnection::getOffModeStatus(ST_TIME& stTime, int32_t& enTimerPeriod) {
    mCtx.trace("getOffModeStatus");
    std::lock_guard<std::mutex> lock(mCtx.timersLock);
    stTime = mCtx.offTime;
    enTimerPeriod = mCtx.offPeriod;
}

void TimerManagerConnection::setOffModeStatus(const ST_TIME& stTime, int32_t enTimerPeriod, bool bSave) {
    mCtx.trace("setOffModeStatus", stTime.u16Year, stTime.u8Month, stTime.u8Day, stTime.u8Hour, stTime.u8Minute,
               stTime.u8Second, enTimerPeriod, bSave);
    // Time and period change under one lock, so getOffModeStatus() cannot return a new time with
    // an old period.
    std::lock_guard<std::mutex> lock(mCtx.timersLock);
    mCtx.offTime = stTime;
    mCtx.offPeriod = enTimerPeriod;
}

void TimerManagerConnection::getUTCTimeOffset(int32_t& s32OffsetTime, int32_t& s32NextOffsetTime,
                                              uint32_t& u32NextTimeOfChange) {
    mCtx.trace("getUTCTimeOffset");
    // The zone is taken as whole hours: 2 gives 7200 and -5 gives -18000.
    s32OffsetTime = mCtx.clock.timeZone() * 3600;
    // The next offset equals the current one and the time of change is 0, so no coming change is
    // announced.
    s32NextOffsetTime = s32OffsetTime;
    u32NextTimeOfChange = 0;
}

void TimerManagerConnection::getOnTime(ST_TIME& stTime, int32_t& enTimerPeriod, TimerOnTimeTvDes& stOnTimeTvDesc,
                                       int32_t& enBootMode) {
    mCtx.trace("getOnTime");
    std::lock_guard<std::mutex> lock(mCtx.timersLock);
    stTime = mCtx.onTime;
    enTimerPeriod = mCtx.onPeriod;
    stOnTimeTvDesc = mCtx.onTvDes;
    enBootMode = mCtx.onBootMode;
}

// The last argument is what getOnTime() later returns as enBootMode. boot_setup and bSave are
// traced but not kept.
void TimerManagerConnection::setOnTime(const ST_TIME& stTime, int32_t enTimerPeriod,
                                       const TimerOnTimeTvDes& stOnTimeTvDesc, bool bSave, bool boot_setup,
                                       int32_t enEpgTimerActionMode) {
    mCtx.trace("setOnTime", stTime.u16Year, stTime.u8Month, stTime.u8Day, stTime.u8Hour, stTime.u8Minute,
               stTime.u8Second, enTimerPeriod, stOnTimeTvDesc.enTVSrc, stOnTimeTvDesc.u16ChNo, stOnTimeTvDesc.u8Vol,
               bSave, boot_setup, enEpgTimerActionMode);
    std::lock_guard<std::mutex> lock(mCtx.timersLock);
    mCtx.onTime = stTime;
    mCtx.onPeriod = enTimerPeriod;
    mCtx.onTvDes = stOnTimeTvDesc;
    mCtx.onBootMode = enEpgTimerActionMode;
}

int32_t TimerManagerConnection::getRtcClock() {
    mCtx.trace("getRtcClock");
    return int32_t(mCtx.clock.now());
}

// Only traced; EPG timers are removed through delEpgEvent() and delAllEpgEvent().
void TimerManagerConnection::cancelEpgTimerEvent(int32_t timeActing, bool checkEndTime) {
    mCtx.trace("cancelEpgTimerEvent", timeActing, checkEndTime);
}

bool TimerManagerConnection::getEpgTimerRecordingProgram(EPG_EVENT_TIMER_INFO& /*stTimerInfo*/) const {
    mCtx.trace("getEpgTimerRecordingProgram");
    return false;
}

int32_t TimerManagerConnection::getSleeperState() {
    mCtx.trace("getSleeperState");
    return 0;
}

bool TimerManagerConnection::isEpgScheduleRecordRemiderExist(int32_t secFromNow) {
    mCtx.trace("isEpgScheduleRecordRemiderExist", secFromNow);
    return false;
}

// Answers 0 for every event, and addEpgEvent() does not consult it.
int32_t TimerManagerConnection::isEpgTimerSettingValid(EPG_EVENT_TIMER_INFO /*stEPGEvent*/) {
    mCtx.trace("isEpgTimerSettingValid");
    return 0;
}

void TimerManagerConnection::setSleepModeTime(int32_t enSleepTimeState) {
    mCtx.trace("setSleepModeTime", enSleepTimeState);
    mCtx.settings.set("SleepModeTime", enSleepTimeState);
}

// Stores the minutes and starts no countdown.
void TimerManagerConnection::setSleepTime(int32_t minutesTime) {
    mCtx.trace("setSleepTime", minutesTime);
    mCtx.settings.set("SleepTime", minutesTime);
}

// The value is stored as an int32_t but returned as a uint8_t, so only 0 to 255 fit the reply. It
// is 0 until a mode has been set.
uint8_t TimerManagerConnection::getSleepModeTime() {
    mCtx.trace("getSleepModeTime");
    return mCtx.settings.get<uint8_t>("SleepModeTime", 0);
}

bool TimerManagerConnection::deletePastEpgTimer() {
    mCtx.trace("deletePastEpgTimer");
    return true;
}

bool TimerManagerConnection::execEpgTimerAction() {
    mCtx.trace("execEpgTimerAction");
    return true;
}

void TimerManagerConnection::disablePowerOffMode(int32_t offTimerMode) {
    mCtx.trace("disablePowerOffMode", offTimerMode);
}

int32_t TimerManagerConnection::getClockOffset() {
    mCtx.trace("getClockOffset");
    return 0;
}

void TimerManagerConnection::setDebugMode(bool mode) {
    mCtx.trace("setDebugMode", mode);
    mCtx.settings.set("DebugMode", mode);
}

// The flag is kept for getDaylightSavingState() alone; getUTCTimeOffset() works from the time zone
// and does not look at it.
void TimerManagerConnection::setDaylightSavingState(bool flag) {
    mCtx.trace("setDaylightSavingState", flag);
    mCtx.settings.set("DaylightSavingState", flag);
}

bool TimerManagerConnection::getDaylightSavingState() {
    mCtx.trace("getDaylightSavingState");
    return mCtx.settings.get<bool>("DaylightSavingState", false);
}
}  // namespace tvsim
