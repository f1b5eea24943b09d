#ifndef TIMERMANAGER_TESTS_TIMERRECORDS_H
#define TIMERMANAGER_TESTS_TIMERRECORDS_H

// The timer manager's records as the words a test compares: every field, in
// declaration order, so a field that travelled wrongly or was touched when
// it should not have been shows by name of position.

#include <time.h>

#include <initializer_list>

#include <timermanager/TimerManagerTypes.h>

#include <wire/Wire.h>

namespace timercases {

using wire::Items;
using wire::itemOf;
using wire::join;

inline Items ws(std::initializer_list<int64_t> words) {
    Items items;
    for (const int64_t word : words) items.push_back(wire::W(word));
    return items;
}

inline Items fieldsOf(const android::ST_TIME& t) {
    return {itemOf(t.u16Year), itemOf(t.u8Month), itemOf(t.u8Day), itemOf(t.u8Hour), itemOf(t.u8Minute),
            itemOf(t.u8Second)};
}

inline Items fieldsOf(const android::EPG_EVENT_TIMER_INFO& e) {
    return {itemOf(e.u16CheckSum),      itemOf(e.enTimerType),   itemOf(e.enRepeatMode),
            itemOf(e.u32StartTime),     itemOf(e.u32DurationTime), itemOf(e.u8ServiceType),
            itemOf(e.u16ServiceNumber), itemOf(e.u16EventID),    itemOf(e.u16MajorNumber),
            itemOf(e.u16MinorNumber),   itemOf(e.bIsEndTimeBeforeStart)};
}

inline Items fieldsOf(const android::TimerOnTimeTvDes& d) {
    return {itemOf(d.enTVSrc), itemOf(d.u16ChNo), itemOf(d.u8Vol)};
}

// Every field of tm that this system's code may see.
inline Items fieldsOf(const tm& t) {
    return {itemOf(t.tm_sec),  itemOf(t.tm_min),  itemOf(t.tm_hour),  itemOf(t.tm_mday),  itemOf(t.tm_mon),
            itemOf(t.tm_year), itemOf(t.tm_wday), itemOf(t.tm_yday), itemOf(t.tm_isdst), itemOf(t.tm_gmtoff)};
}

// A time with every field set, and its words.
inline const android::ST_TIME kTime = {2024, 12, 31, 23, 59, 58};
inline const Items kTimeWords = ws({2024, 12, 31, 23, 59, 58});

// An EPG timer with the top bit of every unsigned field set, in both layouts.
inline const android::EPG_EVENT_TIMER_INFO kEvent = {0xFFFF, 0xFF, 0x80, 0xFFFFFFFF, 3600, 2,
                                                     4464,   0x8000, 0xFFFF, 7, true};
inline const Items kEventFull = ws({65535, 255, 128, -1, 3600, 2, 4464, 32768, 65535, 7, 1});
inline const Items kEventShort = ws({65535, 255, 128, -1, 3600, 2, 4464, 32768, 1});

// What a service answers with for an EPG timer (short layout).
inline const Items kAnswerShort = ws({4660, 1, 2, 1700000000, 5400, 1, 1001, 77, 0});
// The caller's record after that answer: its major and minor numbers kept.
inline android::EPG_EVENT_TIMER_INFO answeredOver(const android::EPG_EVENT_TIMER_INFO& before) {
    android::EPG_EVENT_TIMER_INFO after = {4660, 1, 2, 1700000000, 5400, 1, 1001, 77, 0, 0, false};
    after.u16MajorNumber = before.u16MajorNumber;
    after.u16MinorNumber = before.u16MinorNumber;
    return after;
}

}  // namespace timercases

#endif
