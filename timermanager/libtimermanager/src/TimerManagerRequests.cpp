/*
 * Implements the timer operations of the facade by passing each to the ITimerManager held in
 * mTimerManager. Operations with a result go through request, which is given the value to return
 * when there is no connection; void ones go through perform. The connection is fetched anew for
 * each call, so a disconnect or a service death takes effect with the next request. Nothing is
 * cached or checked here.
 */
#include <timermanager/TimerManager.h>

#include <serviceclient/Forward.h>

// The facade's requests, in the order of the remote interface: each is sent
// on this object's connection, or answered with its default when there is
// none (-1 for the status-like results, true for isTimeFormat12Hrs, else 0
// or false; out-records untouched).

namespace android {

using serviceclient::perform;
using serviceclient::request;

int32_t TimerManager::addEpgEvent(EPG_EVENT_TIMER_INFO stEPGEvent) {
    // A caller sees -1 when nothing was sent; any other value is the service's own answer.
    return request(mTimerManager.get(), -1, &ITimerManager::addEpgEvent, stEPGEvent);
}

void TimerManager::cancelEpgTimerEvent(int32_t timeActing, bool checkEndTime) {
    perform(mTimerManager.get(), &ITimerManager::cancelEpgTimerEvent, timeActing, checkEndTime);
}

void TimerManager::convertSeconds2StTime(uint32_t u32Second, ST_TIME* stTime) const {
    // A null stTime is passed on as it is, and BpTimerManager then returns without a transaction.
    // The interface method is const, which perform accepts.
    perform(mTimerManager.get(), &ITimerManager::convertSeconds2StTime, u32Second, stTime);
}

uint32_t TimerManager::convertStTime2Seconds(const ST_TIME* stTime) {
    // 0 stands for a missing connection and, in the proxy, for a null record as well. The default
    // is written 0u to suit the unsigned result.
    return request(mTimerManager.get(), 0u, &ITimerManager::convertStTime2Seconds, stTime);
}

bool TimerManager::delAllEpgEvent() { return request(mTimerManager.get(), false, &ITimerManager::delAllEpgEvent); }

bool TimerManager::delEpgEvent(int32_t epgEvent) {
    return request(mTimerManager.get(), false, &ITimerManager::delEpgEvent, epgEvent);
}

// There is no status to tell whether sTime was filled, so a caller that must know sets it to a
// recognisable value first.
void TimerManager::getClkTime(tm& sTime) { perform(mTimerManager.get(), &ITimerManager::getClkTime, sTime); }

bool TimerManager::getEpgTimerEventByIndex(EPG_EVENT_TIMER_INFO& stTimerInfo, uint32_t u32Index) {
    // On false, stTimerInfo may still have changed: the proxy reads the returned record before it
    // reads the result.
    return request(mTimerManager.get(), false, &ITimerManager::getEpgTimerEventByIndex, stTimerInfo, u32Index);
}

uint32_t TimerManager::getEpgTimerEventCount() {
    // With no connection the count is 0, so a loop that runs up to it fetches nothing.
    return request(mTimerManager.get(), 0u, &ITimerManager::getEpgTimerEventCount);
}

// A const operation: the toolkit's request takes plain signatures only.
bool TimerManager::getEpgTimerRecordingProgram(EPG_EVENT_TIMER_INFO& stTimerInfo) const {
    // The local strong reference holds the connection for the whole call, even if binderDied or
    // disconnect empties the holder meanwhile.
    const sp<ITimerManager> connection = mTimerManager.get();
    // The null test comes first and short-circuits, so without a connection the result is false
    // and no call is made.
    return connection != nullptr && connection->getEpgTimerRecordingProgram(stTimerInfo);
}

uint32_t TimerManager::getNextNDayClkTimeInSeconds(uint16_t u16Nday) {
    return request(mTimerManager.get(), 0u, &ITimerManager::getNextNDayClkTimeInSeconds, u16Nday);
}

int32_t TimerManager::getSleeperState() { return request(mTimerManager.get(), -1, &ITimerManager::getSleeperState); }

void TimerManager::getStClkTime(ST_TIME& time) { perform(mTimerManager.get(), &ITimerManager::getStClkTime, time); }

void TimerManager::getStOnTime(ST_TIME& time) { perform(mTimerManager.get(), &ITimerManager::getStOnTime, time); }

// A -1 from the service looks the same as having no connection; the same holds for the other
// requests with this default.
int32_t TimerManager::getTimeZone() { return request(mTimerManager.get(), -1, &ITimerManager::getTimeZone); }

bool TimerManager::isEpgScheduleRecordRemiderExist(int32_t secFromNow) {
    return request(mTimerManager.get(), false, &ITimerManager::isEpgScheduleRecordRemiderExist, secFromNow);
}

int32_t TimerManager::isEpgTimerSettingValid(EPG_EVENT_TIMER_INFO stEPGEvent) {
    return request(mTimerManager.get(), -1, &ITimerManager::isEpgTimerSettingValid, stEPGEvent);
}

// The only boolean request here that defaults to true, so a caller without a connection is told to
// use the 12-hour format.
bool TimerManager::isTimeFormat12Hrs() { return request(mTimerManager.get(), true, &ITimerManager::isTimeFormat12Hrs); }

void TimerManager::setClkTime(ST_TIME time, bool bSave) {
    // Like the other void setters, this gives no sign when there was no connection and the new
    // value went nowhere.
    perform(mTimerManager.get(), &ITimerManager::setClkTime, time, bSave);
}

void TimerManager::setTimeFormat12Hrs() { perform(mTimerManager.get(), &ITimerManager::setTimeFormat12Hrs); }

void TimerManager::setTimeFormat24Hrs() { perform(mTimerManager.get(), &ITimerManager::setTimeFormat24Hrs); }

void TimerManager::setTimeZone(int32_t timezone, bool bSave) {
    perform(mTimerManager.get(), &ITimerManager::setTimeZone, timezone, bSave);
}

void TimerManager::getOffModeStatus(ST_TIME& stTime, int32_t& enTimerPeriod) {
    // Both arguments are references that the proxy fills from the reply; without a connection they
    // keep the caller's values.
    perform(mTimerManager.get(), &ITimerManager::getOffModeStatus, stTime, enTimerPeriod);
}

void TimerManager::setOffModeStatus(const ST_TIME& stTime, int32_t enTimerPeriod, bool bSave) {
    perform(mTimerManager.get(), &ITimerManager::setOffModeStatus, stTime, enTimerPeriod, bSave);
}

void TimerManager::getUTCTimeOffset(int32_t& s32OffsetTime, int32_t& s32NextOffsetTime,
                                    uint32_t& u32NextTimeOfChange) {
    // The first two arguments are both int32_t references, so their order has to be kept by hand:
    // swapped, they would compile and exchange the present and the next offset. A caller that
    // starts with 0, 0, 0 still has those values if there is no connection.
    perform(mTimerManager.get(), &ITimerManager::getUTCTimeOffset, s32OffsetTime, s32NextOffsetTime,
            u32NextTimeOfChange);
}

void TimerManager::getOnTime(ST_TIME& stTime, int32_t& enTimerPeriod, TimerOnTimeTvDes& stOnTimeTvDesc,
                             int32_t& enBootMode) {
    // enTimerPeriod and enBootMode share a type as well and are told apart only by their places
    // around the description.
    perform(mTimerManager.get(), &ITimerManager::getOnTime, stTime, enTimerPeriod, stOnTimeTvDesc, enBootMode);
}

void TimerManager::setOnTime(const ST_TIME& stTime, int32_t enTimerPeriod, const TimerOnTimeTvDes& stOnTimeTvDesc,
                             bool bSave, bool boot_setup, int32_t enEpgTimerActionMode) {
    // The order is that of the interface method. bSave and boot_setup stand side by side as bools,
    // and the two int32_t values could be exchanged just as silently.
    perform(mTimerManager.get(), &ITimerManager::setOnTime, stTime, enTimerPeriod, stOnTimeTvDesc, bSave, boot_setup,
            enEpgTimerActionMode);
}

void TimerManager::setSleepModeTime(int32_t enSleepTimeState) {
    perform(mTimerManager.get(), &ITimerManager::setSleepModeTime, enSleepTimeState);
}

void TimerManager::setSleepTime(int32_t minutesTime) {
    perform(mTimerManager.get(), &ITimerManager::setSleepTime, minutesTime);
}

// The default fits the uint8_t result, where the usual -1 would turn into 255 and look like an
// answer.
uint8_t TimerManager::getSleepModeTime() { return request(mTimerManager.get(), 0, &ITimerManager::getSleepModeTime); }

bool TimerManager::deletePastEpgTimer() {
    return request(mTimerManager.get(), false, &ITimerManager::deletePastEpgTimer);
}

bool TimerManager::execEpgTimerAction() {
    // False means either that the service said so or that nothing was sent; the caller cannot tell
    // which.
    return request(mTimerManager.get(), false, &ITimerManager::execEpgTimerAction);
}

void TimerManager::disablePowerOffMode(int32_t offTimerMode) {
    perform(mTimerManager.get(), &ITimerManager::disablePowerOffMode, offTimerMode);
}

int32_t TimerManager::getRtcClock() { return request(mTimerManager.get(), -1, &ITimerManager::getRtcClock); }

// Since an offset can be signed, -1 should not be taken as proof of a missing connection.
int32_t TimerManager::getClockOffset() { return request(mTimerManager.get(), -1, &ITimerManager::getClockOffset); }

void TimerManager::setDebugMode(bool mode) { perform(mTimerManager.get(), &ITimerManager::setDebugMode, mode); }

void TimerManager::setDaylightSavingState(bool flag) {
    perform(mTimerManager.get(), &ITimerManager::setDaylightSavingState, flag);
}

bool TimerManager::getDaylightSavingState() {
    // Defaults to false, so a state set earlier with setDaylightSavingState is not remembered here
    // once the connection is gone.
    return request(mTimerManager.get(), false, &ITimerManager::getDaylightSavingState);
}

}  // namespace android
