/*
 * Runs a settable clock on top of the monotonic clock and keeps the time zone, hour format and EPG
 * timers beside it. Only an offset is stored, so time advances without a tick and is not disturbed
 * by changes to the host's wall clock. The object has its own mutex, separate from the StateLock.
 * The civil time conversions at the end are free functions that use no clock state.
 */
#include "Clock.h"

#include <stdio.h>

#include "TvState.h"

namespace tvsim {

Clock::Clock(const ClockSpec& spec)
    : mOffsetSeconds(spec.startSeconds - monotonicMs() / 1000),
      mTimeZone(spec.timeZone),
      mFormat12Hrs(spec.format12Hrs),
      mTimers(spec.epgTimers) {}

int64_t Clock::now() {
    std::lock_guard<std::mutex> lock(mLock);
    return mOffsetSeconds + monotonicMs() / 1000;
}

void Clock::set(int64_t seconds) {
    std::lock_guard<std::mutex> lock(mLock);
    // Setting 1000000 when the monotonic clock reads 250 s stores 999750; ten seconds later now()
    // gives 1000010.
    mOffsetSeconds = seconds - monotonicMs() / 1000;
}

int32_t Clock::timeZone() {
    std::lock_guard<std::mutex> lock(mLock);
    return mTimeZone;
}

void Clock::setTimeZone(int32_t zone) {
    std::lock_guard<std::mutex> lock(mLock);
    mTimeZone = zone;
}

bool Clock::format12Hrs() {
    std::lock_guard<std::mutex> lock(mLock);
    return mFormat12Hrs;
}

void Clock::setFormat12Hrs(bool twelve) {
    std::lock_guard<std::mutex> lock(mLock);
    mFormat12Hrs = twelve;
}

// Returns a copy, so the caller can walk it without the lock.
std::vector<EpgTimerSpec> Clock::timers() {
    std::lock_guard<std::mutex> lock(mLock);
    return mTimers;
}

int32_t Clock::addTimer(const EpgTimerSpec& timer) {
    std::lock_guard<std::mutex> lock(mLock);
    if (mTimers.size() >= size_t(kMaxEpgTimers)) return -1;
    mTimers.push_back(timer);
    return int32_t(mTimers.size() - 1);
}

// Indexes are positions in the list: deleting one moves each later timer down by one, so indexes
// from addTimer do not stay valid.
bool Clock::deleteTimer(int32_t index) {
    std::lock_guard<std::mutex> lock(mLock);
    if (index < 0 || size_t(index) >= mTimers.size()) return false;
    mTimers.erase(mTimers.begin() + index);
    return true;
}

void Clock::deleteAllTimers() {
    std::lock_guard<std::mutex> lock(mLock);
    mTimers.clear();
}

CivilTime civilTime(int64_t seconds) {
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // Division rounds towards zero, so times before 1970 need a correction: -1 becomes day -1 with
    // 86399 s left, which is 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    CivilTime t{};
    t.hour = int(rest / 3600);
    t.minute = int(rest / 60 % 60);
    t.second = int(rest % 60);
    t.wday = int(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    // Civil date from days since 1970 (proleptic Gregorian).
    const int64_t z = days + 719468;
    // An era is 400 years or 146097 days; the adjustment makes the division round down for
    // negative days. Years here begin on 1 March, which puts the leap day last.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0. Day 0 of 1970 has doy 306, giving mp 10, day 1 and month 1.
    const int64_t mp = (5 * doy + 2) / 153;
    t.day = int(doy - (153 * mp + 2) / 5 + 1);
    t.month = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the year begun the previous March, hence the extra one: 369 +
    // 4 * 400 + 1 = 1970.
    t.year = int(yoe + era * 400 + (t.month <= 2));
    return t;
}

// Goes through the text parser and ignores wday. A time the parser rejects gives 0, the same as
// the start of 1970.
int64_t secondsOf(const CivilTime& t) {
    char text[32];
    snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    int64_t seconds = 0;
    return parseClockTime(text, seconds) ? seconds : 0;
}

}  // namespace tvsim
