// The TV model on its own, without binder: the loop types of the channel
// walk, scan progress and pauses, and the fault plan's counting.
#include <gtest/gtest.h>

#include "Clock.h"
#include "Tv.h"

namespace tvsim {
namespace {

// Runs the model's parts directly: channel lists, scans, faults, sources and the clock. The
// fixture builds a small scenario from channel(), creates the shared state from it, and then a Tv
// on top of both, so the order in SetUp() matters. Lists and scans work together: a scan that runs
// to its end changes the list that the channel walk uses, and a stopped one does not.
ChannelSpec channel(int32_t number, int16_t type) {
    ChannelSpec c;
    c.number = number;
    c.serviceType = type;
    c.frequency = 474000;
    return c;
}

class TvModelTest : public testing::Test {
protected:
    // Two ATV channels, and five DTV channels with the service types mixed, so that a walk over
    // one type has others to skip. The loop type test calls this again for each case.
    void SetUp() override {
        scenario.atv = {channel(1, kServiceAtv), channel(2, kServiceAtv)};
        scenario.dtv = {channel(10, kServiceDtvTv), channel(20, kServiceDtvRadio), channel(11, kServiceDtvTv),
                        channel(21, kServiceDtvRadio), channel(30, kServiceDtvData)};
        // Four steps make each scan event worth 25 percent, and a step of 1 ms keeps the waits
        // short.
        scenario.scan.atvSteps = 4;
        scenario.scan.stepMs = 1;
        scenario.scan.atvFinds = {channel(1, kServiceAtv)};
        scenario.scan.atvFinds[0].frequency = 300000;
        state = createSharedState(scenario);
        // The state is dereferenced on the next line, so a null pointer has to end the setup here.
        ASSERT_NE(nullptr, state);
        tv = std::make_unique<Tv>(*state, scenario);
    }

    int32_t shown() { return tv->lists.current(true).channel.number; }

    Scenario scenario = defaultScenario();
    TvState* state = nullptr;
    // Declared last and so destroyed first, while the scenario it was built from still exists.
    std::unique_ptr<Tv> tv;
};

struct LoopCase {
    int32_t loopType;
    int direction;
    std::vector<int32_t> numbers;  // shown after each step from DTV position 0
};

// Loop type 3 upwards, traced: from 10 it skips radio 20 and shows 11, then skips 21 and 30, wraps
// and shows 10 again. Type 8 has the same list as type 0 but stops at its ends.
TEST_F(TvModelTest, LoopTypesPickListAndEntries) {
    const LoopCase cases[] = {
        {0, 1, {20, 11, 21, 30, 10, 20}},  // all of the current (DTV) list, in a loop
        {0, -1, {30, 21, 11}},
        {1, 1, {2, 1, 2}},             // the ATV list
        {3, 1, {11, 10, 11}},          // DTV TV only
        {4, 1, {20, 21, 20}},          // radio only
        {5, 1, {30, 30}},              // the one data service
        {8, -1, {10, 10}},             // DTV without a loop: stays at the start
        {8, 1, {20, 11, 21, 30, 30}},  // and at the end
    };
    for (const LoopCase& c : cases) {
        // Builds a new Tv, so that each case starts at DTV position 0 and not where the last one
        // stopped.
        SetUp();
        std::vector<int32_t> seen;
        for (size_t i = 0; i < c.numbers.size(); ++i) {
            tv->lists.step(c.loopType, c.direction);
            seen.push_back(shown());
        }
        EXPECT_EQ(c.numbers, seen) << "loop type " << c.loopType << " direction " << c.direction;
    }
}

TEST_F(TvModelTest, NeighboursAndLookups) {
    // The neighbour before the first channel is the last one. Asking does not move the current
    // channel: the next line still gets 20, the neighbour of 10.
    EXPECT_EQ(30, tv->lists.relative(-1).channel.number);
    EXPECT_EQ(20, tv->lists.relative(1).channel.number);
    EXPECT_EQ(21, tv->lists.byIndex(3).channel.number);
    // Five DTV channels have indexes 0 to 4. An index outside them gives an entry whose valid is
    // false.
    EXPECT_FALSE(tv->lists.byIndex(5).valid);
    EXPECT_FALSE(tv->lists.byIndex(-1).valid);
    EXPECT_TRUE(tv->lists.byNumber(2, kServiceAtv).valid);
    // Number and service type must both match: 2 exists, but as an ATV channel.
    EXPECT_FALSE(tv->lists.byNumber(2, kServiceDtvTv).valid);
    EXPECT_TRUE(tv->lists.select(21, kServiceDtvRadio));
    EXPECT_EQ(21, shown());
    EXPECT_TRUE(tv->lists.rename(21, kServiceDtvRadio, "Radio 21"));
    EXPECT_STREQ("Radio 21", tv->lists.current(false).channel.name);
}

TEST_F(TvModelTest, AtvScanStepsThroughTheRangeAndFillsWhatLiesInIt) {
    ASSERT_TRUE(tv->scans.startAtv(500000, 876250, 45200, 0));  // a range given downwards
    std::vector<int32_t> percents, frequencies;
    ScanEvent e;
    while (tv->scans.waitNextEvent(e, 1000)) {
        percents.push_back(e.atv.percent);
        frequencies.push_back(e.atv.frequencyKHz);
        // Leaves after the last event; another wait would sit out its full second.
        if (!tv->scans.scanning()) break;
    }
    EXPECT_EQ((std::vector<int32_t>{25, 50, 75, 100}), percents);
    EXPECT_EQ(45200, frequencies.back());
    // The finished scan put its single find in place of the two channels the list began with.
    EXPECT_EQ(1, tv->lists.count(1));
}

TEST_F(TvModelTest, PausedScanPostsNothingUntilResumed) {
    ASSERT_TRUE(tv->scans.startAtv(0, 45200, 876250, 0));
    ScanEvent e;
    ASSERT_TRUE(tv->scans.waitNextEvent(e, 1000));
    EXPECT_TRUE(tv->scans.pause(true));
    // Pausing a paused scan changes nothing and returns false, as does a second stop() below.
    EXPECT_FALSE(tv->scans.pause(true));
    EXPECT_FALSE(tv->scans.waitNextEvent(e, 20));
    EXPECT_TRUE(tv->scans.pause(false));
    ASSERT_TRUE(tv->scans.waitNextEvent(e, 1000));
    // The scan goes on with its second step, so the pause lost none.
    EXPECT_EQ(50, e.atv.percent);
    EXPECT_TRUE(tv->scans.stop());
    EXPECT_FALSE(tv->scans.stop());
    EXPECT_FALSE(tv->scans.waitNextEvent(e, 20));
    EXPECT_EQ(2, tv->lists.count(1));  // a stopped scan leaves the list
}

TEST_F(TvModelTest, PlannedDeathFiresOnceOnTheNthRequest) {
    tv->faults.planDeath(kPlayer, 3);
    EXPECT_FALSE(tv->faults.countRequest(kPlayer));
    // Requests are counted for each service apart, so this one does not bring the player nearer to
    // its third.
    EXPECT_FALSE(tv->faults.countRequest(kTvManager));
    EXPECT_FALSE(tv->faults.countRequest(kPlayer));
    EXPECT_TRUE(tv->faults.countRequest(kPlayer));
    // Takes the services of the process that died and returns the one whose planned death fired,
    // or -1. The cause is handed out once, as the lines below show.
    EXPECT_EQ(-1, tv->faults.takeDeathCause({kTvManager}));
    EXPECT_EQ(kPlayer, tv->faults.takeDeathCause({kPlayer}));
    EXPECT_EQ(-1, tv->faults.takeDeathCause({kPlayer}));
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(tv->faults.countRequest(kPlayer));
    // Three requests up to the death and five after it; the fatal one counts too.
    EXPECT_EQ(8, tv->faults.requests(kPlayer));
}

TEST_F(TvModelTest, DeathsOfTwoProcessesBeforeEitherIsReapedAreBothPlanned) {
    tv->faults.planDeath(kPlayer, 1);
    tv->faults.planDeath(kChannelManager, 1);
    EXPECT_TRUE(tv->faults.countRequest(kPlayer));
    EXPECT_TRUE(tv->faults.countRequest(kChannelManager));
    EXPECT_EQ(kChannelManager, tv->faults.takeDeathCause({kChannelManager}));
    EXPECT_EQ(kPlayer, tv->faults.takeDeathCause({kPlayer}));
    // One process serving all five: one cause, and no death left behind.
    tv->faults.planDeath(kTimerManager, 1);
    EXPECT_TRUE(tv->faults.countRequest(kTimerManager));
    EXPECT_EQ(kTimerManager, tv->faults.takeDeathCause({kTvManager, kPlayer, kTimerManager}));
    EXPECT_EQ(-1, tv->faults.takeDeathCause({kTimerManager}));
}

TEST(ClockTest, TimerListStopsAtTheScenariosBound) {
    ClockSpec spec;
    // Leaves room for one more timer. addTimer() returns the new timer's index, or -1 when the
    // list is full.
    spec.epgTimers.resize(kMaxEpgTimers - 1);
    Clock clock(spec);
    EXPECT_EQ(kMaxEpgTimers - 1, clock.addTimer(EpgTimerSpec()));
    EXPECT_EQ(-1, clock.addTimer(EpgTimerSpec()));
    EXPECT_EQ(size_t(kMaxEpgTimers), clock.timers().size());
    EXPECT_TRUE(clock.deleteTimer(0));
    EXPECT_EQ(kMaxEpgTimers - 1, clock.addTimer(EpgTimerSpec()));
}

TEST_F(TvModelTest, RouteAndCountryStayWithinTheirValues) {
    // Routes run from 0 to 3. Below, country 43 and source kSourceCount are each the first value
    // past the end.
    for (const int32_t route : {-1, 4, 5}) EXPECT_FALSE(tv->sources.switchRoute(route));
    EXPECT_TRUE(tv->sources.switchRoute(3));
    EXPECT_EQ(3, tv->sources.route());
    EXPECT_FALSE(tv->sources.setCountry(43));
    EXPECT_FALSE(tv->sources.switchTo(-1));
    EXPECT_FALSE(tv->sources.switchTo(kSourceCount));
}

}  // namespace
}  // namespace tvsim
