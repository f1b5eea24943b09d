// The timer manager's clock: the scenario's time running on from the start,
// its time zone and 12/24-hour format, and the EPG timer list.
#ifndef TVSIM_CLOCK_H
#define TVSIM_CLOCK_H

#include <stdint.h>

#include <mutex>
#include <vector>

#include <tvsim/Scenario.h>

namespace tvsim {

class Clock {
public:
    explicit Clock(const ClockSpec& spec);

    // Seconds since 1970 (UTC) on the TV's clock.
    int64_t now();
    void set(int64_t seconds);
    int32_t timeZone();
    void setTimeZone(int32_t zone);
    bool format12Hrs();
    void setFormat12Hrs(bool twelve);

    std::vector<EpgTimerSpec> timers();
    // The new timer's index; -1 when the list already holds kMaxEpgTimers.
    int32_t addTimer(const EpgTimerSpec& timer);
    bool deleteTimer(int32_t index);
    void deleteAllTimers();

private:
    std::mutex mLock;
    int64_t mOffsetSeconds;  // TV time minus this machine's monotonic seconds
    int32_t mTimeZone;
    bool mFormat12Hrs;
    std::vector<EpgTimerSpec> mTimers;
};

// Civil time of seconds since 1970 (UTC); wday 0 is Sunday.
struct CivilTime {
    int year, month, day, hour, minute, second, wday;
};
CivilTime civilTime(int64_t seconds);
int64_t secondsOf(const CivilTime& t);

}  // namespace tvsim

#endif
