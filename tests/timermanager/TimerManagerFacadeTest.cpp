// The TimerManager facade across real processes, against the test service.
#include <functional>

#include <binder/IServiceManager.h>

#include "ClientCases.h"
#include "TimerProcessFixture.h"
#include "TimerRecords.h"

using namespace android;
using namespace koral::test;
using namespace timercases;

namespace {

using TimerManagerFacade = TimerProcessTest;

// Each request of a facade without a connection gives its default, leaves
// the caller's records as they were and sends nothing.
void expectDefaults(TimerManager& t) {
    // The results are widened to int64_t so that numbers and flags share one table; a true flag is
    // expected as 1.
    const struct {
        int64_t expected;
        std::function<int64_t(TimerManager&)> call;
    } valued[] = {
        {-1, [](TimerManager& f) { return f.addEpgEvent(kEvent); }},
        {-1, [](TimerManager& f) { return f.getSleeperState(); }},
        {-1, [](TimerManager& f) { return f.getTimeZone(); }},
        {-1, [](TimerManager& f) { return f.isEpgTimerSettingValid(kEvent); }},
        {-1, [](TimerManager& f) { return f.getRtcClock(); }},
        {-1, [](TimerManager& f) { return f.getClockOffset(); }},
        {1, [](TimerManager& f) { return f.isTimeFormat12Hrs(); }},
        {0, [](TimerManager& f) { return f.convertStTime2Seconds(&kTime); }},
        {0, [](TimerManager& f) { return f.getEpgTimerEventCount(); }},
        {0, [](TimerManager& f) { return f.getNextNDayClkTimeInSeconds(1); }},
        {0, [](TimerManager& f) { return f.getSleepModeTime(); }},
    };
    // The index in the message is the row of the table: request 6 is isTimeFormat12Hrs, the one
    // flag here whose default is true.
    for (size_t i = 0; i < std::size(valued); ++i) EXPECT_EQ(valued[i].call(t), valued[i].expected) << "request " << i;

    // Two of the calls below take this copy by reference, and the comparison after the loop shows
    // that neither wrote to it.
    EPG_EVENT_TIMER_INFO info = kEvent;
    const std::function<bool(TimerManager&)> falses[] = {
        [](TimerManager& f) { return f.delAllEpgEvent(); },
        [](TimerManager& f) { return f.delEpgEvent(1); },
        [&info](TimerManager& f) { return f.getEpgTimerEventByIndex(info, 0); },
        [&info](TimerManager& f) { return f.getEpgTimerRecordingProgram(info); },
        [](TimerManager& f) { return f.isEpgScheduleRecordRemiderExist(1); },
        [](TimerManager& f) { return f.deletePastEpgTimer(); },
        [](TimerManager& f) { return f.execEpgTimerAction(); },
        [](TimerManager& f) { return f.getDaylightSavingState(); },
    };
    for (size_t i = 0; i < std::size(falses); ++i) EXPECT_FALSE(falses[i](t)) << "request " << i;
    EXPECT_EQ(fieldsOf(info), fieldsOf(kEvent));

    // The out parameters start with values that a cleared or defaulted result would not have, such
    // as 9 and 7, so that any write to them shows up below.
    ST_TIME time = kTime, clock = kTime, onTime = kTime, offTime = kTime, wake = kTime;
    tm clk = {};
    clk.tm_sec = 7;
    int32_t period = 9, offPeriod = 9, bootMode = 9, offset = 9, nextOffset = 9;
    uint32_t nextChange = 9;
    TimerOnTimeTvDes des = {1, 2, 3};
    t.convertSeconds2StTime(1, &time);
    t.getClkTime(clk);
    t.getStClkTime(clock);
    t.getStOnTime(onTime);
    t.getOffModeStatus(offTime, offPeriod);
    t.getUTCTimeOffset(offset, nextOffset, nextChange);
    t.getOnTime(wake, period, des, bootMode);
    for (const ST_TIME* kept : {&time, &clock, &onTime, &offTime, &wake}) EXPECT_EQ(fieldsOf(*kept), kTimeWords);
    EXPECT_EQ(clk.tm_sec, 7);
    EXPECT_EQ(fieldsOf(des), ws({1, 2, 3}));
    for (const int32_t kept : {period, offPeriod, bootMode, offset, nextOffset}) EXPECT_EQ(kept, 9);
    EXPECT_EQ(nextChange, 9u);

    // These requests return nothing to check here. What they must not do is send, and the caller
    // finds that out by comparing the service's output before and after.
    t.cancelEpgTimerEvent(1, true);
    t.setClkTime(kTime, true);
    t.setTimeFormat12Hrs();
    t.setTimeFormat24Hrs();
    t.setTimeZone(1, true);
    t.setOffModeStatus(kTime, 1, true);
    t.setOnTime(kTime, 1, des, true, true, 1);
    t.setSleepModeTime(1);
    t.setSleepTime(1);
    t.disablePowerOffMode(1);
    t.setDebugMode(true);
    t.setDaylightSavingState(true);
}

// The test service numbers its connections and answers getTimeZone with that number, so the values
// 1 and 2 show which connection a facade uses.
TEST_F(TimerManagerFacade, TwoConnectsGiveTwoIndependentConnections) {
    const Service service;
    ASSERT_TRUE(service.registered);
    const sp<RecordingListener> firstListener = new RecordingListener(), secondListener = new RecordingListener();
    const sp<TimerManager> first = connectWith(firstListener), second = connectWith(secondListener);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->getTimeZone(), 1);
    EXPECT_EQ(second->getTimeZone(), 2);

    // Posts through connection 2 only. Waiting for the second listener first gives the event time
    // to arrive before the first one is found empty.
    ASSERT_EQ(control(TIMER_POST_CASE, 2, 12), NO_ERROR);
    ASSERT_TRUE(secondListener->waitFor(1));
    EXPECT_TRUE(firstListener->events().empty());

    first->disconnect();
    // The service's line for the disconnect is awaited, so it is in the text that is counted
    // below.
    ASSERT_TRUE(out->waitFor("svc: conn 1 code 1\n"));
    EXPECT_EQ(first->getTimeZone(), -1);
    EXPECT_EQ(second->getTimeZone(), 2);
    // The second facade has asked for its time zone twice by now, so two such lines are due. The
    // text is taken only after the later one is there.
    ASSERT_TRUE(out->waitFor("svc: conn 2 code 16\n", 2));
    const std::string text = out->text();
    EXPECT_EQ(occurrences(text, "svc: connect "), 2) << text;
    // One line is the first getTimeZone and the other the disconnect. The getTimeZone made after
    // disconnecting would add a third if it were sent.
    EXPECT_EQ(occurrences(text, "svc: conn 1 code"), 2) << text;
    EXPECT_EQ(occurrences(text, "not published"), 0) << text;
}

TEST_F(TimerManagerFacade, RequestsWithoutAConnectionGiveTheirDefaultsWithoutTraffic) {
    const Service service;
    ASSERT_TRUE(service.registered);
    // Built directly and not through connect(), so it never had a connection and takes no number
    // from the service.
    const sp<TimerManager> never = new TimerManager();
    const sp<TimerManager> ended = TimerManager::connect();
    ASSERT_NE(ended, nullptr);
    ended->disconnect();
    ended->disconnect();  // nothing left to end
    // Without this wait the disconnect line could arrive after the snapshot below and break the
    // exact comparison at the end.
    ASSERT_TRUE(out->waitFor("svc: conn 1 code 1\n"));
    const std::string before = out->text();
    {
        SCOPED_TRACE("never connected");
        expectDefaults(*never);
    }
    {
        SCOPED_TRACE("disconnected");
        expectDefaults(*ended);
    }
    // A request that does reach the service comes after everything above.
    const sp<TimerManager> live = TimerManager::connect();
    ASSERT_NE(live, nullptr);
    // The ended facade had connection 1 and the one that never connected had none, so this one is
    // 2.
    EXPECT_EQ(live->getTimeZone(), 2);
    ASSERT_TRUE(out->waitFor("svc: conn 2 code 16\n"));
    // The comparison is for equality, so any extra line, from the facades or from the service,
    // fails it.
    EXPECT_EQ(out->text(), before + "svc: connect 2\nsvc: conn 2 code 16\n") << "nothing printed, nothing sent";
}

TEST_F(TimerManagerFacade, EveryEventReachesItsListenerSlotAcrossProcesses) {
    const Service service;
    ASSERT_TRUE(service.registered);
    const sp<RecordingListener> listener = new RecordingListener();
    const sp<TimerManager> facade = connectWith(listener);
    ASSERT_NE(facade, nullptr);
    const auto& table = clientCases();
    for (size_t i = 0; i < table.size(); ++i) {
        ASSERT_EQ(control(TIMER_POST_CASE, 1, int32_t(i)), NO_ERROR) << "code " << table[i].code;
        // Events pile up in the listener, so case i is there once i + 1 have arrived: the first
        // case waits for 1 and reads events()[0]. The assertion stops the test before a missing
        // event is indexed.
        ASSERT_TRUE(listener->waitFor(i + 1)) << "code " << table[i].code;
        const Event event = listener->events()[i];
        EXPECT_EQ(event.slot, table[i].slot) << "code " << table[i].code;
        EXPECT_EQ(event.args, table[i].payload) << "code " << table[i].code;
    }
}

TEST_F(TimerManagerFacade, UnknownCallbackCodeIsLoggedAndReachesNoListener) {
    const Service service;
    ASSERT_TRUE(service.registered);
    const sp<RecordingListener> listener = new RecordingListener();
    const sp<TimerManager> facade = connectWith(listener);
    ASSERT_NE(facade, nullptr);
    // The client's refusal of the code travels back through the service, so control returns it
    // here.
    EXPECT_EQ(control(TIMER_POST_RAW, 1, 15), UNKNOWN_TRANSACTION);
    // The line must carry the process id of this test, because the client that receives the
    // callback lives here and not in the service's process.
    const std::string prefix = "W/ITimerManagerClient( " + std::to_string(getpid()) + " ";
    // Code 15 is printed as eight hex digits, 0000000f.
    ASSERT_TRUE(out->waitFor("): Receive unknown code(0000000f)\n"));
    const std::string text = out->text();
    EXPECT_NE(text.find(prefix), std::string::npos) << text;
    // A known event posted afterwards is the first thing the listener sees.
    ASSERT_EQ(control(TIMER_POST_CASE, 1, 0), NO_ERROR);
    ASSERT_TRUE(listener->waitFor(1));
    // Had the unknown code raised an event, it would have come before this one and made the count
    // 2.
    EXPECT_EQ(listener->events().size(), 1u);
    EXPECT_EQ(listener->events()[0].slot, 0);
}

TEST_F(TimerManagerFacade, DeathOfTheServiceRaisesTheDeathSlotOnceOnEachFacade) {
    // Not const, unlike in the other tests, because the test ends this service itself.
    Service service;
    ASSERT_TRUE(service.registered);
    const sp<RecordingListener> firstListener = new RecordingListener(), secondListener = new RecordingListener();
    const sp<TimerManager> first = connectWith(firstListener), second = connectWith(secondListener);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Linked after the facades' own watches, so told after them.
    const sp<wire::DeathWatch> entryGone = new wire::DeathWatch();
    IInterface::asBinder(TimerManager::getTimerManagerService())->linkToDeath(entryGone);

    service.end();
    // Once this watch has been told, the facades' watches have been told too, so a second death
    // event would already be on its way to the counts below.
    ASSERT_TRUE(entryGone->wait());
    ASSERT_TRUE(firstListener->waitFor(1));
    ASSERT_TRUE(secondListener->waitFor(1));
    for (const sp<RecordingListener>& listener : {firstListener, secondListener}) {
        const std::vector<Event> events = listener->events();
        // An assertion, since the next lines read events[0].
        ASSERT_EQ(events.size(), 1u) << "raised once";
        EXPECT_EQ(events[0].slot, kDeathSlot);
        EXPECT_EQ(events[0].args, ws({0, 0, 0}));
    }
    // After the death a facade gives the same defaults as one that was disconnected: -1 for the
    // time zone and true for the 12-hour format.
    EXPECT_EQ(first->getTimeZone(), -1);
    EXPECT_TRUE(second->isTimeFormat12Hrs());

    // The cached entry died with the service: a new connect finds the new one.
    const Service restarted;
    ASSERT_TRUE(restarted.registered);
    const sp<TimerManager> again = TimerManager::connect();
    ASSERT_NE(again, nullptr);
    // The restarted service counts its connections from 1 again.
    EXPECT_EQ(again->getTimeZone(), 1);
    // The first service printed this line for the first facade, so the new connection makes it the
    // second.
    EXPECT_TRUE(out->waitFor("svc: connect 1\n", 2));
    // The old facades stay with the dead service: neither the restart nor the new connection
    // raises anything on their listeners.
    EXPECT_EQ(firstListener->events().size(), 1u);
    EXPECT_EQ(secondListener->events().size(), 1u);
}

}  // namespace
