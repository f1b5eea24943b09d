/*
 * Turns incoming timer transactions into calls on the service object and writes the answers back.
 * onTransact picks the path by code: operations that only take inputs and return at most one value
 * go to serve, while those with out-parameters, an in-out record or an EPG timer record go to the
 * handlers below it. Each of these handlers asks admits first, then reads the arguments, calls the
 * operation and writes the reply. A parcel carries no field names, so every read and write here
 * must keep the order and types that BpTimerManager uses for the same code.
 */
#include <timermanager/ITimerManager.h>

namespace android {

using serviceclient::read;
using serviceclient::write;
using serviceclient::writeAll;

// Codes 37 to 39 are served too, reading and writing exactly what the proxy
// writes and reads, so that a service built on this stub answers them.
status_t BnTimerManager::onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) {
    switch (code) {
        case DISCONNECT: return serve(data, reply, &ITimerManager::disconnect);
        // The proxy writes this record with writeEpgTimerInfo in the full layout, so it has to be
        // read back in that layout, major and minor numbers included.
        case TIMER_ADD_EPG_EVENT:
            return onEpgTimer(data, reply, EpgTimerLayout::Full,
                              [this](EPG_EVENT_TIMER_INFO& info) { return addEpgEvent(info); });
        case TIMER_CANCEL_EPG_TIMER_EVENT: return serve(data, reply, &ITimerManager::cancelEpgTimerEvent);
        case TIMER_CONVERT_SECONDS_2_ST_TIME: return onConvertSeconds2StTime(data, reply);
        case TIMER_CONVERT_ST_TIME_2_SECONDS: return onConvertStTime2Seconds(data, reply);
        case TIMER_DEL_ALL_EPG_EVENT: return serve(data, reply, &ITimerManager::delAllEpgEvent);
        case TIMER_DEL_EPG_EVENT: return serve(data, reply, &ITimerManager::delEpgEvent);
        case TIMER_GET_CLK_TIME: return onClkTime(data, reply);
        case TIMER_GET_EPG_TIMER_EVENT_BY_INDEX:
            // The index lies behind the record in the request. Reading it inside the lambda is
            // what keeps that order: onEpgTimerExchange runs the lambda only after it has read the
            // record, so the parcel then stands at the index.
            return onEpgTimerExchange(data, reply, [this, &data](EPG_EVENT_TIMER_INFO& info) {
                return getEpgTimerEventByIndex(info, read<uint32_t>(data));
            });
        case TIMER_GET_EPG_TIMER_EVENT_COUNT: return serve(data, reply, &ITimerManager::getEpgTimerEventCount);
        case TIMER_GET_EPG_TIMER_RECORDING_PROGRAM:
            return onEpgTimerExchange(data, reply,
                                      [this](EPG_EVENT_TIMER_INFO& info) { return getEpgTimerRecordingProgram(info); });
        case TIMER_GET_NEXT_N_DAY_CLK_TIME_IN_SEC:
            return serve(data, reply, &ITimerManager::getNextNDayClkTimeInSeconds);
        case TIMER_GET_SLEEPER_STATE: return serve(data, reply, &ITimerManager::getSleeperState);
        // This operation and the next both answer through an ST_TIME reference, so they share a
        // handler and differ only in the member pointer.
        case TIMER_GET_ST_CLK_TIME: return onOutStTime(&ITimerManager::getStClkTime, data, reply);
        case TIMER_GET_ST_ON_TIME: return onOutStTime(&ITimerManager::getStOnTime, data, reply);
        case TIMER_GET_TIME_ZONE: return serve(data, reply, &ITimerManager::getTimeZone);
        case TIMER_IS_EPG_SCHEDULE_RECORD_REMIDER_EXIST:
            return serve(data, reply, &ITimerManager::isEpgScheduleRecordRemiderExist);
        case TIMER_IS_EPG_TIMER_SETTING_VALID:
            // The layout must be the one the proxy's isEpgTimerSettingValid sends. With Full here
            // the reader would look for fields that were not written.
            return onEpgTimer(data, reply, EpgTimerLayout::Short,
                              [this](EPG_EVENT_TIMER_INFO& info) { return isEpgTimerSettingValid(info); });
        case TIMER_IS_TIME_FORMAT_12HRS: return serve(data, reply, &ITimerManager::isTimeFormat12Hrs);
        case TIMER_SET_CLK_TIME: return serve(data, reply, &ITimerManager::setClkTime);
        case TIMER_SET_TIME_FORMAT_12HRS: return serve(data, reply, &ITimerManager::setTimeFormat12Hrs);
        case TIMER_SET_TIME_FORMAT_24HRS: return serve(data, reply, &ITimerManager::setTimeFormat24Hrs);
        case TIMER_SET_TIME_ZONE: return serve(data, reply, &ITimerManager::setTimeZone);
        case TIMER_GET_OFF_MODE_STATUS: return onOffModeStatus(data, reply);
        case TIMER_SET_OFF_MODE_STATUS: return serve(data, reply, &ITimerManager::setOffModeStatus);
        case TIMER_GET_ON_TIME: return onOnTime(data, reply);
        case TIMER_SET_ON_TIME: return serve(data, reply, &ITimerManager::setOnTime);
        case TIMER_SET_SLEEP_MODE_TIME: return serve(data, reply, &ITimerManager::setSleepModeTime);
        case TIMER_SET_SLEEP_TIME: return serve(data, reply, &ITimerManager::setSleepTime);
        case TIMER_GET_SLEEP_MODE_TIME: return serve(data, reply, &ITimerManager::getSleepModeTime);
        case TIMER_DELETE_PAST_EPG_TIMER: return serve(data, reply, &ITimerManager::deletePastEpgTimer);
        case TIMER_EXEC_EPG_TIMER_ACTION: return serve(data, reply, &ITimerManager::execEpgTimerAction);
        case TIMER_DISABLE_POWER_OFF_MODE: return serve(data, reply, &ITimerManager::disablePowerOffMode);
        case TIMER_GET_RTC_CLOCK: return serve(data, reply, &ITimerManager::getRtcClock);
        case TIMER_GET_CLOCK_OFFSET: return serve(data, reply, &ITimerManager::getClockOffset);
        case TIMER_SETDEBUGMODE: return serve(data, reply, &ITimerManager::setDebugMode);
        case TIMER_GETUTCTIMEOFFSET: return onUTCTimeOffset(data, reply);
        case TIMER_SETDAYLIGHTSAVINGSTATE: return serve(data, reply, &ITimerManager::setDaylightSavingState);
        case TIMER_GETDAYLIGHTSAVINGSTATE: return serve(data, reply, &ITimerManager::getDaylightSavingState);
        // Leaves the standard Binder codes, such as the query for the interface descriptor, to the
        // base class, which reports other codes as unknown.
        default: return BBinder::onTransact(code, data, reply, flags);
    }
}

status_t BnTimerManager::onConvertSeconds2StTime(const Parcel& data, Parcel* reply) {
    if (!admits(data)) return PERMISSION_DENIED;
    const uint32_t seconds = read<uint32_t>(data);
    // The record goes in as well as out: it starts with the caller's values, so a field that the
    // conversion leaves alone returns as it was sent.
    ST_TIME time = read<ST_TIME>(data);
    convertSeconds2StTime(seconds, &time);
    write(*reply, time);
    return NO_ERROR;
}

status_t BnTimerManager::onConvertStTime2Seconds(const Parcel& data, Parcel* reply) {
    if (!admits(data)) return PERMISSION_DENIED;
    const ST_TIME time = read<ST_TIME>(data);
    write(*reply, convertStTime2Seconds(&time));
    return NO_ERROR;
}

status_t BnTimerManager::onClkTime(const Parcel& data, Parcel* reply) {
    if (!admits(data)) return PERMISSION_DENIED;
    // Zeroed first, so that fields the service does not set go out as 0 and not as leftover stack
    // contents.
    tm time = {};
    getClkTime(time);
    writeClockTime(*reply, time);
    return NO_ERROR;
}

// The short layout leaves the major and minor numbers out: they reach the
// service as 0.
template <typename OPERATION>
status_t BnTimerManager::onEpgTimer(const Parcel& data, Parcel* reply, EpgTimerLayout layout, OPERATION operation) {
    if (!admits(data)) return PERMISSION_DENIED;
    // This zeroing is what gives the numbers missing from the short layout their value of 0.
    EPG_EVENT_TIMER_INFO info = {};
    readEpgTimerInfo(data, info, layout);
    // The width of the reply follows the return type of the operation. Both users of this handler
    // return int32_t, which is what sendEpgTimer reads.
    write(*reply, operation(info));
    return NO_ERROR;
}

// The record goes back to the caller before the result.
template <typename OPERATION>
status_t BnTimerManager::onEpgTimerExchange(const Parcel& data, Parcel* reply, OPERATION operation) {
    if (!admits(data)) return PERMISSION_DENIED;
    EPG_EVENT_TIMER_INFO info = {};
    readEpgTimerInfo(data, info, EpgTimerLayout::Short);
    // The result is kept aside because the operation has to run before the record it fills can be
    // written, yet the result goes last.
    const bool result = operation(info);
    writeEpgTimerInfo(*reply, info, EpgTimerLayout::Short);
    write(*reply, result);
    return NO_ERROR;
}

status_t BnTimerManager::onOutStTime(void (ITimerManager::*operation)(ST_TIME&), const Parcel& data, Parcel* reply) {
    if (!admits(data)) return PERMISSION_DENIED;
    // The handler sends nothing of the caller's record to the operation, which starts from zeros,
    // unlike the exchange in onConvertSeconds2StTime.
    ST_TIME time = {};
    (this->*operation)(time);
    write(*reply, time);
    return NO_ERROR;
}

status_t BnTimerManager::onOffModeStatus(const Parcel& data, Parcel* reply) {
    if (!admits(data)) return PERMISSION_DENIED;
    ST_TIME time = {};
    int32_t period = 0;
    getOffModeStatus(time, period);
    // The proxy reads the record first and the period second.
    writeAll(*reply, time, period);
    return NO_ERROR;
}

status_t BnTimerManager::onUTCTimeOffset(const Parcel& data, Parcel* reply) {
    if (!admits(data)) return PERMISSION_DENIED;
    int32_t offset = 0, nextOffset = 0;
    uint32_t nextChange = 0;
    getUTCTimeOffset(offset, nextOffset, nextChange);
    // The two offsets have the same type, so a swap would compile and reach the caller as
    // exchanged values.
    writeAll(*reply, offset, nextOffset, nextChange);
    return NO_ERROR;
}

status_t BnTimerManager::onOnTime(const Parcel& data, Parcel* reply) {
    if (!admits(data)) return PERMISSION_DENIED;
    ST_TIME time = {};
    int32_t period = 0, bootMode = 0;
    TimerOnTimeTvDes des = {};
    getOnTime(time, period, des, bootMode);
    // Reply order is time, period, description, boot mode. The two int32_t values stand on either
    // side of the description, and the proxy's getOnTime reads them in just these places.
    writeAll(*reply, time, period, des, bootMode);
    return NO_ERROR;
}

}  // namespace android
