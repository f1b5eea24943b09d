/*
 * Supplies the table that drives the wire tests: a row pairs raw request and reply words with a
 * generic lambda that makes the matching call and checks its results. On the proxy side the lambda
 * runs against a recorder that replies with the row's words; on the stub side the request words
 * are decoded and the reply words serve as the service's answers. Words are 32 bits wide, so
 * unsigned values beyond the signed range are written as negatives, for example 0xFFFFFFFF as -1.
 */
#ifndef TIMERMANAGER_TESTS_TIMERCASES_H
#define TIMERMANAGER_TESTS_TIMERCASES_H

// The wire format of ITimerManager, case by case as its transaction table
// gives it: the code, the words after the token in the request and in the
// reply, and a call that makes the request and checks what it read back.
// Each call is written once and runs on the proxy and on the facade, whose
// operations carry the same names and signatures, so a facade that forwards
// to the wrong operation or swaps arguments fails the same case.

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include <timermanager/ITimerManager.h>
#include <timermanager/TimerManager.h>

#include "TimerRecords.h"

namespace timercases {

using android::EPG_EVENT_TIMER_INFO;
using android::ITimerManager;
using android::ST_TIME;
using android::TimerManager;
using android::TimerOnTimeTvDes;

// Holds one callable in two forms, because a generic lambda has to be bound to a concrete
// parameter type before std::function can store it.
struct Call {
    // Not explicit, so a lambda in a table row converts to a Call by itself. The body is
    // instantiated for both types, so an operation missing from either one fails to compile.
    template <typename F>
    Call(F f) : onProxy(f), onFacade(f) {}
    std::function<void(ITimerManager&)> onProxy;
    std::function<void(TimerManager&)> onFacade;
};

struct WireCase {
    uint32_t code;
    // Words without the interface token; an empty list means that nothing follows it.
    Items request;
    // Doubles as the script for the fake service, so it must list output values in the order the
    // service produces them.
    Items reply;
    Call call;
};

inline const std::vector<WireCase>& cases() {
    // Built once, on the first call, and kept until exit, so references to its rows stay valid.
    static const std::vector<WireCase> table = {
        {1, {}, {}, [](auto& t) { t.disconnect(); }},
        {2, kEventFull, ws({-2}), [](auto& t) { EXPECT_EQ(t.addEpgEvent(kEvent), -2); }},
        {3, ws({-1, 1}), {}, [](auto& t) { t.cancelEpgTimerEvent(-1, true); }},
        {4, join({ws({-1}), kTimeWords}), ws({2030, 1, 2, 3, 4, 5}),
         [](auto& t) {
             // The record is sent along with the seconds, so it starts as kTime, whose words
             // follow the -1 in the request. The reply differs from it in all six fields, so a
             // field that was not read back would show.
             ST_TIME time = kTime;
             t.convertSeconds2StTime(0xFFFFFFFF, &time);
             EXPECT_EQ(fieldsOf(time), ws({2030, 1, 2, 3, 4, 5}));
         }},
        {5, kTimeWords, ws({-1}), [](auto& t) { EXPECT_EQ(t.convertStTime2Seconds(&kTime), 0xFFFFFFFFu); }},
        {6, {}, ws({1}), [](auto& t) { EXPECT_TRUE(t.delAllEpgEvent()); }},
        {7, ws({42}), ws({0}), [](auto& t) { EXPECT_FALSE(t.delEpgEvent(42)); }},
        {8, {}, ws({59, 30, 12, 31, 11, 124, 2}),
         [](auto& t) {
             tm time = {};
             // These three do not travel; values other than zero prove that the call leaves them
             // alone.
             time.tm_yday = 200;
             time.tm_isdst = 1;
             time.tm_gmtoff = -3600;
             t.getClkTime(time);
             EXPECT_EQ(fieldsOf(time), ws({59, 30, 12, 31, 11, 124, 2, 200, 1, -3600}));
         }},
        {9, join({kEventShort, ws({3})}), join({kAnswerShort, ws({1})}),
         [](auto& t) {
             // Starts filled, because the short request carries the record; afterwards the major
             // and minor number must still be kEvent's.
             EPG_EVENT_TIMER_INFO info = kEvent;
             EXPECT_TRUE(t.getEpgTimerEventByIndex(info, 3));
             EXPECT_EQ(fieldsOf(info), fieldsOf(answeredOver(kEvent)));
         }},
        {10, {}, ws({-1}), [](auto& t) { EXPECT_EQ(t.getEpgTimerEventCount(), 0xFFFFFFFFu); }},
        {11, kEventShort, join({kAnswerShort, ws({0})}),
         [](auto& t) {
             EPG_EVENT_TIMER_INFO info = kEvent;
             EXPECT_FALSE(t.getEpgTimerRecordingProgram(info));
             EXPECT_EQ(fieldsOf(info), fieldsOf(answeredOver(kEvent)));
         }},
        {12, ws({65535}), ws({86400}), [](auto& t) { EXPECT_EQ(t.getNextNDayClkTimeInSeconds(0xFFFF), 86400u); }},
        {13, {}, ws({-2}), [](auto& t) { EXPECT_EQ(t.getSleeperState(), -2); }},
        {14, {}, kTimeWords,
         [](auto& t) {
             ST_TIME time = {};
             t.getStClkTime(time);
             EXPECT_EQ(fieldsOf(time), kTimeWords);
         }},
        {15, {}, ws({2025, 1, 1, 7, 30, 0}),
         [](auto& t) {
             // Filled beforehand, yet the request is empty: the old contents are not sent, only
             // replaced.
             ST_TIME time = kTime;
             t.getStOnTime(time);
             EXPECT_EQ(fieldsOf(time), ws({2025, 1, 1, 7, 30, 0}));
         }},
        {16, {}, ws({-3}), [](auto& t) { EXPECT_EQ(t.getTimeZone(), -3); }},
        {17, ws({-60}), ws({1}), [](auto& t) { EXPECT_TRUE(t.isEpgScheduleRecordRemiderExist(-60)); }},
        {18, kEventShort, ws({3}), [](auto& t) { EXPECT_EQ(t.isEpgTimerSettingValid(kEvent), 3); }},
        {19, {}, ws({0}), [](auto& t) { EXPECT_FALSE(t.isTimeFormat12Hrs()); }},
        {20, join({kTimeWords, ws({1})}), {}, [](auto& t) { t.setClkTime(kTime, true); }},
        {21, {}, {}, [](auto& t) { t.setTimeFormat12Hrs(); }},
        {22, {}, {}, [](auto& t) { t.setTimeFormat24Hrs(); }},
        {23, ws({-3, 0}), {}, [](auto& t) { t.setTimeZone(-3, false); }},
        {24, {}, join({kTimeWords, ws({-4})}),
         [](auto& t) {
             ST_TIME time = {};
             int32_t period = 0;
             t.getOffModeStatus(time, period);
             EXPECT_EQ(fieldsOf(time), kTimeWords);
             EXPECT_EQ(period, -4);
         }},
        {25, join({kTimeWords, ws({2, 1})}), {}, [](auto& t) { t.setOffModeStatus(kTime, 2, true); }},
        {37, {}, ws({-3, 3600, -1}),
         [](auto& t) {
             // Code 37 stands here out of numeric order, which the tests allow. The values start
             // at 1, which no reply word equals, so a skipped output would fail.
             int32_t offset = 1, nextOffset = 1;
             uint32_t nextChange = 1;
             t.getUTCTimeOffset(offset, nextOffset, nextChange);
             EXPECT_EQ(offset, -3);
             EXPECT_EQ(nextOffset, 3600);
             EXPECT_EQ(nextChange, 0xFFFFFFFFu);
         }},
        {26, {}, join({kTimeWords, ws({5, 28, 65535, 255, -6})}),
         [](auto& t) {
             ST_TIME time = {};
             int32_t period = 0, bootMode = 0;
             // The reply is 6 + 1 + 3 + 1 words; 65535 and 255 are the largest values channel
             // number and volume can hold.
             TimerOnTimeTvDes des = {};
             t.getOnTime(time, period, des, bootMode);
             EXPECT_EQ(fieldsOf(time), kTimeWords);
             EXPECT_EQ(period, 5);
             EXPECT_EQ(fieldsOf(des), ws({28, 65535, 255}));
             EXPECT_EQ(bootMode, -6);
         }},
        {27, join({kTimeWords, ws({1, -1, 65535, 255, 1, 0, 3})}), {},
         [](auto& t) { t.setOnTime(kTime, 1, TimerOnTimeTvDes{-1, 0xFFFF, 0xFF}, true, false, 3); }},
        {28, ws({4}), {}, [](auto& t) { t.setSleepModeTime(4); }},
        {29, ws({90}), {}, [](auto& t) { t.setSleepTime(90); }},
        {30, {}, ws({255}), [](auto& t) { EXPECT_EQ(t.getSleepModeTime(), 255); }},
        {31, {}, ws({1}), [](auto& t) { EXPECT_TRUE(t.deletePastEpgTimer()); }},
        {32, {}, ws({0}), [](auto& t) { EXPECT_FALSE(t.execEpgTimerAction()); }},
        {33, ws({-1}), {}, [](auto& t) { t.disablePowerOffMode(-1); }},
        {34, {}, ws({123456}), [](auto& t) { EXPECT_EQ(t.getRtcClock(), 123456); }},
        {35, {}, ws({-7200}), [](auto& t) { EXPECT_EQ(t.getClockOffset(), -7200); }},
        {36, ws({1}), {}, [](auto& t) { t.setDebugMode(true); }},
        {38, ws({1}), {}, [](auto& t) { t.setDaylightSavingState(true); }},
        {39, {}, ws({1}), [](auto& t) { EXPECT_TRUE(t.getDaylightSavingState()); }},
    };
    return table;
}

}  // namespace timercases

#endif
