// The TV model through the real client libraries, tvsim in its own
// processes: sources, route, channel counts, the walk through a list, the
// signal per channel, the clock.
#include <sys/stat.h>

#include "TvSimTestSupport.h"

using android::ChannelManager;
using android::PlayerImpl;
using android::sp;
using android::String8;
using android::TvManager;

namespace koral::test {
namespace {

// With this source as the input, programUp and programDown walk the "atv" list.
constexpr int kAtv = 1;
// The same number as inputSource in kThreeDtv, so those tests begin on the "dtv" list.
constexpr int kDtv = 28;
constexpr int kHdmi = 23;
// Makes a walk wrap from the last channel to the first and back. NoCycleLoopStopsAtTheEnd passes
// another value, which stops at the end.
constexpr int kLoopAll = 0;

// Starts on the DTV source with its first entry, channel 10, as the current one. Channel 11, at
// index 1, is the only unstable one and source 2 is refused from the start; the tests below count
// on this order and these values.
const char* const kThreeDtv = R"({"inputSource": 28, "dtvRoute": 1, "refusedSources": [2],
    "channels": {"atv": [{"number": 1, "frequency": 175250}],
                 "dtv": [{"number": 10, "name": "One", "frequency": 474000},
                         {"number": 11, "name": "Two", "frequency": 482000, "stable": false},
                         {"number": 12, "name": "Three", "frequency": 490000}]}})";

// The model is one TV whether its services share a process or not.
class TvSimSharedModelTest : public TvSimTest, public testing::WithParamInterface<bool> {};

TEST_P(TvSimSharedModelTest, SourceSwitchingAndRefusedSources) {
    ASSERT_TRUE(start(kThreeDtv, {.split = GetParam()}));
    EXPECT_EQ(kDtv, TvManager::getCurrentInputSource());
    EXPECT_TRUE(TvManager::setInputSource(kHdmi));
    EXPECT_EQ(kHdmi, TvManager::getCurrentInputSource());
    // A refused switch answers false and must also leave the input as it was, which the next line
    // checks.
    EXPECT_FALSE(TvManager::setInputSource(2));
    EXPECT_EQ(kHdmi, TvManager::getCurrentInputSource());
    // Source numbers run from 0 to 37, so this is the first one past the end.
    EXPECT_FALSE(TvManager::setInputSource(38));

    // A refusal made at run time has to act like one from the scenario: the switch fails and the
    // source drops out of the list.
    ASSERT_EQ("ok", tv->control("refuse-source 1"));
    EXPECT_FALSE(TvManager::setInputSource(kAtv));
    // The list is indexed by source number, with 1 for a present source and 0 for a refused one.
    // As the array starts at zero, only the 1 expected for HDMI shows that the call filled it.
    int32_t present[android::ITvManager::kSourceListSize] = {};
    TvManager::getSourceList(present);
    EXPECT_EQ(0, present[kAtv]);
    EXPECT_EQ(0, present[2]);
    EXPECT_EQ(1, present[kHdmi]);
    ASSERT_EQ("ok", tv->control("accept-source 1"));
    EXPECT_TRUE(TvManager::setInputSource(kAtv));
    EXPECT_EQ(kAtv, TvManager::getCurrentInputSource());
}

TEST_P(TvSimSharedModelTest, PlayerSwitchesTheRouteTheTvManagerReports) {
    ASSERT_TRUE(start(kThreeDtv, {.split = GetParam()}));
    const sp<PlayerImpl> player = PlayerImpl::connect();
    ASSERT_NE(nullptr, player);
    EXPECT_EQ(1, TvManager::getCurrentDtvRoute());
    // The route is set through the player and read through the TvManager. Under split these are
    // two processes, so the change has to pass from one to the other.
    EXPECT_TRUE(player->switchDtvRoute(2));
    EXPECT_EQ(2, TvManager::getCurrentDtvRoute());
    EXPECT_TRUE(player->switchDtvRoute(3));
    EXPECT_EQ(3, TvManager::getCurrentDtvRoute());
    // The wire answers unlockChannel's result; an unknown route leaves the route as it was.
    player->switchDtvRoute(5);
    player->switchDtvRoute(-1);
    EXPECT_EQ(3, TvManager::getCurrentDtvRoute());
}

TEST_P(TvSimSharedModelTest, SignalFollowsTheTunedChannelAndTheSource) {
    ASSERT_TRUE(start(kThreeDtv, {.split = GetParam()}));
    const sp<PlayerImpl> player = PlayerImpl::connect();
    const sp<ChannelManager> channels = ChannelManager::connect();
    ASSERT_NE(nullptr, player);
    ASSERT_NE(nullptr, channels);
    const bool expected[] = {false, true, true, false};  // after each programUp: Two, Three, One, Two
    // Each step asks for the signal right after programUp, with no wait between. The unstable Two
    // comes up twice, the second time after the walk has wrapped. The text after << is evaluated
    // only on a failure, so a passing run makes no extra currentProgram call.
    for (const bool stable : expected) {
        channels->programUp(kLoopAll);
        EXPECT_EQ(stable, player->isSignalStable()) << currentProgram(channels).serviceName.string();
    }
    // Indexes count from 0, so 1 is channel Two, where the loop above has just ended. The tuned
    // channel's signal must change without a new programUp.
    ASSERT_EQ("ok", tv->control("signal dtv 1 stable"));
    EXPECT_TRUE(player->isSignalStable());
    EXPECT_TRUE(TvManager::setInputSource(kHdmi));
    EXPECT_TRUE(player->isSignalStable());
    // The DTV list has three entries, so its last index is 2.
    EXPECT_EQ("error signal: no channel 7 in the dtv list", tv->control("signal dtv 7 stable"));
}

// Runs each test of the suite twice, in one process and split. The names replace the bare indexes
// in the test output and must differ from each other.
INSTANTIATE_TEST_SUITE_P(Processes, TvSimSharedModelTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "Split" : "OneProcess"; });

// A channel list and the counts it should give. The fields tv, radio and data divide the DTV
// channels by service type, so together they make up dtv; ATV channels are in none of them.
struct CountCase {
    const char* name;
    const char* channels;
    int atv, dtv, tv, radio, data;
};

class TvSimCountTest : public TvSimTest, public testing::WithParamInterface<CountCase> {};

TEST_P(TvSimCountTest, ChannelCountsByType) {
    const CountCase& c = GetParam();
    // The text becomes the value of "channels", so a case has to give a complete JSON object.
    ASSERT_TRUE(start(std::string(R"({"channels": )") + c.channels + "}"));
    const sp<ChannelManager> channels = ChannelManager::connect();
    ASSERT_NE(nullptr, channels);
    // The argument picks what is counted: 0 both lists, 1 ATV, 2 DTV, then 3 TV, 4 radio and 5
    // data. Two analogue channels alone give 2 for the arguments 0 and 1, and 0 for 3.
    EXPECT_EQ(c.atv + c.dtv, channels->getProgramCount(0));
    EXPECT_EQ(c.atv, channels->getProgramCount(1));
    EXPECT_EQ(c.dtv, channels->getProgramCount(2));
    EXPECT_EQ(c.tv, channels->getProgramCount(3));
    EXPECT_EQ(c.radio, channels->getProgramCount(4));
    EXPECT_EQ(c.data, channels->getProgramCount(5));
    // An argument past the known ones counts nothing; it does not fall back to the total.
    EXPECT_EQ(0, channels->getProgramCount(6));
}

// A DTV entry without serviceType counts as TV, 2 is radio and 3 is data. The four entries of
// DtvByType so give 1, 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Lists, TvSimCountTest,
    testing::Values(CountCase{"Empty", R"({"atv": [], "dtv": []})", 0, 0, 0, 0, 0},
                    CountCase{"AtvOnly", R"({"atv": [{"number": 1, "frequency": 1}, {"number": 2, "frequency": 2}],
                                            "dtv": []})",
                              2, 0, 0, 0, 0},
                    CountCase{"DtvByType", R"({"atv": [], "dtv": [{"number": 1, "frequency": 1},
                                  {"number": 2, "frequency": 1, "serviceType": 2},
                                  {"number": 3, "frequency": 1, "serviceType": 3},
                                  {"number": 4, "frequency": 1, "serviceType": 3}]})",
                              0, 4, 1, 1, 2}),
    [](const testing::TestParamInfo<CountCase>& p) { return p.param.name; });

TEST_F(TvSimTest, ProgramUpWalksTheCurrentListInALoop) {
    ASSERT_TRUE(start(kThreeDtv));
    const sp<ChannelManager> channels = ChannelManager::connect();
    ASSERT_NE(nullptr, channels);
    EXPECT_EQ(10, currentProgram(channels).number);
    // From 10 the walk goes to 11 and 12, wraps to 10 and reaches 11 again.
    for (const int number : {11, 12, 10, 11}) {
        channels->programUp(kLoopAll);
        const android::ProgramInfo info = currentProgram(channels);
        EXPECT_EQ(number, info.number);
        // The DTV entries give no serviceType and are reported with 1; the analogue channel
        // further down is reported with 0.
        EXPECT_EQ(1, info.serviceType);
    }
    // From 11 it goes down to 10, then wraps backwards to the last entry, 12.
    for (const int number : {10, 12}) {
        channels->programDown(kLoopAll);
        EXPECT_EQ(number, currentProgram(channels).number);
    }
    EXPECT_EQ("Three", std::string(currentProgram(channels).serviceName.string()));
    EXPECT_EQ(490000, currentProgram(channels).frequency);

    // Selecting the analogue source walks the analogue list.
    EXPECT_TRUE(TvManager::setInputSource(kAtv));
    // The analogue list has a single entry, so the step wraps onto that same channel.
    channels->programUp(kLoopAll);
    EXPECT_EQ(1, currentProgram(channels).number);
    EXPECT_EQ(0, currentProgram(channels).serviceType);
}

TEST_F(TvSimTest, NoCycleLoopStopsAtTheEnd) {
    ASSERT_TRUE(start(kThreeDtv));
    const sp<ChannelManager> channels = ChannelManager::connect();
    ASSERT_NE(nullptr, channels);
    constexpr int kDtvNoCycle = 8;
    // Two steps lead from 10 to 12 and the other two must change nothing. With wrapping, four
    // steps would end on 11.
    for (int i = 0; i < 4; ++i) channels->programUp(kDtvNoCycle);
    EXPECT_EQ(12, currentProgram(channels).number);
}

// The number of current-program polls after a change until the change shows.
int pollsUntilChangeShows(const sp<ChannelManager>& channels, int limit) {
    // Read before the change, so it is not counted; the first read after programUp is poll 1.
    const int before = currentProgram(channels).number;
    channels->programUp(kLoopAll);
    for (int poll = 1; poll <= limit; ++poll) {
        if (currentProgram(channels).number != before) return poll;
    }
    // 0 has two causes: the change did not show within the limit, or the new channel has the same
    // number as the old one.
    return 0;
}

TEST_F(TvSimTest, ChangeShowsAtTheGivenPollOrNever) {
    // A channel's own showAtPoll goes before changeShowsAtPoll, which holds for the channels
    // without one, here 1 and 2.
    ASSERT_TRUE(start(R"({"changeShowsAtPoll": 2, "channels": {"dtv": [
        {"number": 1, "frequency": 1}, {"number": 2, "frequency": 1},
        {"number": 3, "frequency": 1, "showAtPoll": 6}, {"number": 4, "frequency": 1, "showAtPoll": "never"},
        {"number": 5, "frequency": 1, "showAtPoll": 1}]}})"));
    const sp<ChannelManager> channels = ChannelManager::connect();
    ASSERT_NE(nullptr, channels);
    EXPECT_EQ(2, pollsUntilChangeShows(channels, 10));  // onto 2: the scenario's setting
    EXPECT_EQ(6, pollsUntilChangeShows(channels, 10));  // onto 3: its own
    EXPECT_EQ(0, pollsUntilChangeShows(channels, 10));  // onto 4: never
    // The reported channel is still 3 at this point, while the tuned one has moved on to 4. The
    // next step therefore starts from 4 and lands on 5.
    EXPECT_EQ(1, pollsUntilChangeShows(channels, 10));  // onto 5, from the tuned 4
    ASSERT_EQ("ok", tv->control("change-shows-at never"));
    // The walk wraps from 5 to 1, which has no showAtPoll, so the setting just given applies to
    // it.
    EXPECT_EQ(0, pollsUntilChangeShows(channels, 10));  // onto 1
    ASSERT_EQ("ok", tv->control("change-shows-at 3"));
    EXPECT_EQ(3, pollsUntilChangeShows(channels, 10));  // onto 2
}

TEST_F(TvSimTest, IdenticalNeighboursLookLikeNoChange) {
    ASSERT_TRUE(start(R"({"channels": {"dtv": [{"number": 7, "frequency": 1}, {"number": 7, "frequency": 1}]}})"));
    const sp<ChannelManager> channels = ChannelManager::connect();
    ASSERT_NE(nullptr, channels);
    // The step leads from one channel 7 to the other. The helper compares numbers only, so it uses
    // up its 6 polls and returns 0, as for a change that stays hidden.
    EXPECT_EQ(0, pollsUntilChangeShows(channels, 6));
}

TEST_F(TvSimTest, ChangeToFirstServiceAndEmptyLists) {
    ASSERT_TRUE(start(R"({"inputSource": 1, "channels": {"atv": [], "dtv": [{"number": 5, "frequency": 1},
                                                                             {"number": 6, "frequency": 1}]}})"));
    const sp<ChannelManager> channels = ChannelManager::connect();
    ASSERT_NE(nullptr, channels);
    EXPECT_EQ(0, currentProgram(channels).number);  // the empty ATV list has no current program
    EXPECT_FALSE(channels->changeToFirstService(2, 0));
    // The input began at the analogue source with an empty list, yet this call must bring up the
    // first DTV channel.
    EXPECT_TRUE(channels->changeToFirstService(1, 4));
    EXPECT_EQ(5, currentProgram(channels).number);
    // Steps away from 5 first, so that the next call has to bring it back and cannot pass on what
    // was left from before.
    channels->programUp(kLoopAll);
    EXPECT_TRUE(channels->changeToFirstService(1, 4));
    EXPECT_EQ(5, currentProgram(channels).number);
}

TEST_F(TvSimTest, CountryAndClockAsTheScenarioSets) {
    ASSERT_TRUE(start(R"({"country": 9, "clock": {"time": "2026-03-14 20:15:00", "timeZone": 1}})"));
    const sp<PlayerImpl> player = PlayerImpl::connect();
    const sp<android::TimerManager> timer = android::TimerManager::connect();
    ASSERT_NE(nullptr, player);
    ASSERT_NE(nullptr, timer);
    String8 code;
    player->getCountryCode(code);
    EXPECT_STREQ("DE", code.string());
    EXPECT_TRUE(player->setCountry(25));
    player->getCountryCode(code);
    EXPECT_STREQ("GB", code.string());
    // Unlike 9 and 25, this number is refused.
    EXPECT_FALSE(player->setCountry(43));

    tm now = {};
    timer->getClkTime(now);
    // The tm structure counts years from 1900 and months from 0, so 2026 is 126 and March is 2.
    // The hour stays 20 with time zone 1: the zone is not added to the time.
    EXPECT_EQ(126, now.tm_year);
    EXPECT_EQ(2, now.tm_mon);
    EXPECT_EQ(14, now.tm_mday);
    EXPECT_EQ(20, now.tm_hour);
    EXPECT_EQ(6, now.tm_wday);  // a Saturday
    EXPECT_EQ(1, timer->getTimeZone());
}

TEST_F(TvSimTest, SettersStoreForTheirGetters) {
    ASSERT_TRUE(start("{}"));
    EXPECT_TRUE(TvManager::setEnvironment(String8("boot"), String8("quiet")));
    EXPECT_STREQ("quiet", TvManager::getEnvironment(String8("boot")).string());
    // A name that was not set reads as an empty string.
    EXPECT_STREQ("", TvManager::getEnvironment(String8("other")).string());
    EXPECT_TRUE(TvManager::setDefaultDisplay(3));
    EXPECT_EQ(3, TvManager::getDefaultDisplay());
    const uint8_t written[4] = {1, 2, 3, 4};
    EXPECT_TRUE(TvManager::writeToEeprom(100, written, 4));
    uint8_t read[6] = {};
    // Reads from one byte before the written range to one byte after it, 99 to 104. Bytes 100 to
    // 103 hold 1 to 4 and the untouched neighbours read as 0xff, so a write that is shifted or too
    // long would show.
    EXPECT_TRUE(TvManager::readFromEeprom(99, read, 6));
    const uint8_t expected[6] = {0xff, 1, 2, 3, 4, 0xff};
    EXPECT_EQ(0, memcmp(expected, read, 6));
}

TEST_F(TvSimTest, ShellCommandsAreOnlyData) {
    ASSERT_TRUE(start("{}", {.trace = true}));
    const std::string marker = world->dir() + "/ran";
    // Run by a shell, this command would create the marker file. The semicolon and the quotes also
    // test how the trace writes an argument.
    const std::string command = "touch " + marker + "; echo \"x\"";
    TvManager::executeShellCmd(String8(command.c_str()));
    // The trace line shows that the request has arrived. Without this wait the check for the file
    // could come too early to prove anything.
    ASSERT_TRUE(tv->waitForLine("trace: TvManager executeShellCmd(\"touch "));
    EXPECT_TRUE(tv->waitForLine("; echo \\\"x\\\"\")\n"));
    struct stat st;
    // A result other than 0 means that there is no such file, so the command was not run.
    EXPECT_NE(0, stat(marker.c_str(), &st));
}

TEST_F(TvSimTest, TraceShowsEachRequestWithItsArguments) {
    ASSERT_TRUE(start("{}", {.trace = true}));
    EXPECT_TRUE(TvManager::setInputSource(kHdmi));
    EXPECT_TRUE(tv->waitForLine("trace: TvManager setInputSource(23)\n"));
    const sp<ChannelManager> channels = ChannelManager::connect();
    ASSERT_NE(nullptr, channels);
    channels->programUp(3);
    // The trace names the service ChannelManager, not koral.channelManager as it is registered.
    EXPECT_TRUE(tv->waitForLine("trace: ChannelManager programUp(3)\n"));
}

}  // namespace
}  // namespace koral::test
