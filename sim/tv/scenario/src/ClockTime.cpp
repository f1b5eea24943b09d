/*
 * Turns a date and time text into seconds since 1970 by its own arithmetic, with no time zone
 * involved: the text is split and range-checked, the date becomes a day count, and the time of day
 * is added.
 */
#include <stdio.h>

#include <tvsim/Scenario.h>

namespace tvsim {

namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years are counted from March, so that a leap day comes last: 1970-01-01 becomes year 1969
    // with era 4, yoe 369, doy 306 and doe 135080, which gives day 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool leapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leapYear(y) ? 29 : kDays[m - 1];
}

}  // namespace

bool parseClockTime(const std::string& text, int64_t& seconds) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
    // sscanf accepts fields shorter than their widths, so the length and %n together demand all 19
    // characters: "2026-1-01 12:00:00" has 18 and fails.
    if (text.size() != 19 || sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6 ||
        used != 19) {
        return false;
    }
    // Seconds since 1970 must fit the timer manager's unsigned 32 bits.
    if (y < 1970 || y > 2105 || mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo) || h > 23 || mi > 59 || s > 59 ||
        h < 0 || mi < 0 || s < 0) {
        return false;
    }
    seconds = daysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
    return seconds <= static_cast<int64_t>(UINT32_MAX);
}

}  // namespace tvsim
