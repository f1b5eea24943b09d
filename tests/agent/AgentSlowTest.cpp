// The waits the system fixes: six polls 2 s apart for a channel change, and
// the lookup of a service that never registers.
#include "AgentTest.h"

namespace koral::test {
namespace {

using atctl::Outcome;

// Two limits are measured here: how many polls a channel change may take until the new program
// shows, and how start-up goes on when a service stays away. The poll cases set showAtPoll in
// tvsim's scenario and compare outcome and number of changes. The start-up test calls startTv and
// startAgent itself, because it must wait longer for the pipe than startServing does.
class AgentSlowTest : public AgentTest {};

// `scenario` goes to tvsim as it is. `lastLine` is the piece of console text that runSteps waits
// for before the counts are taken, and may be just the beginning of a line.
struct PollCase {
    const char* name;
    const char* scenario;
    Outcome outcome;
    const char* lastLine;
};

class ChangePollTest : public AgentTest, public ::testing::WithParamInterface<PollCase> {};

TEST_P(ChangePollTest, ChangeMustShowWithinFivePolls) {
    ASSERT_NO_FATAL_FAILURE(startServing(GetParam().scenario));
    runSteps({{"17 28", GetParam().outcome, "", GetParam().lastLine}});
    const bool failed = GetParam().outcome == Outcome::Fail;
    // The message appears once per failed change and carries the count 6, also for the pair of
    // equal numbers.
    EXPECT_EQ(failed ? 1 : 0, countOf(mAgent->console(), "GetCurrProgramInfo is over Retry times, u8iCountNum 6\n"));
    // A failed change ends the check: the next channel is not visited.
    EXPECT_EQ(failed ? 1 : 2, countOf(mAgent->console(), "Zapping  start"));
}

// The first two cases sit on either side of the limit: shown at poll 5 passes, at poll 6 fails. In
// the third both channels have number 7, and the differing frequency does not make the change
// count as seen. The names become part of the test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Lists, ChangePollTest,
    ::testing::Values(PollCase{"ShowsAtTheFifthPoll", R"({"channels": {"dtv": [
                          {"number": 1, "frequency": 474000},
                          {"number": 2, "frequency": 498000, "showAtPoll": 5}]}})",
                               Outcome::Pass, "Incorrect Service number: 0\n"},
                      PollCase{"ShowsOnlyAtTheSixthPoll", R"({"channels": {"dtv": [
                          {"number": 1, "frequency": 474000},
                          {"number": 2, "frequency": 498000, "showAtPoll": 6}]}})",
                               Outcome::Fail, "GetCurrProgramInfo is over Retry times"},
                      PollCase{"IdenticalNeighbours", R"({"channels": {"dtv": [
                          {"number": 7, "frequency": 474000},
                          {"number": 7, "frequency": 498000}]}})",
                               Outcome::Fail, "GetCurrProgramInfo is over Retry times"}),
    [](const ::testing::TestParamInfo<PollCase>& info) { return info.param.name; });

TEST_F(AgentSlowTest, ServiceThatNeverRegistersLeavesTheLoopServing) {
    ASSERT_NO_FATAL_FAILURE(startTv(R"({"services": {"channelManager": {"register": false}}})"));
    startAgent();
    ASSERT_TRUE(mAgent->waitServing(60000));
    const std::string console = mAgent->console();
    EXPECT_EQ(2, countOf(console, "ChannelManagerService not published, waiting...\n"));
    EXPECT_EQ(1, countOf(console, "Can't get koral.ChannelManager service!\n"));
    // The failure text has no line end, so the pipe's message follows on the same line.
    EXPECT_NE(std::string::npos, console.find("Fail to connect to atvplayer service.make autotest fifo OK \n"));
    // TimerManager is connected after ChannelManager, and the console must not mention it once
    // that one has failed.
    EXPECT_EQ(0, countOf(console, "TimerManager"));
    // The loop must answer commands that can do without the service, and 17 44 must pass with a
    // count of 0 where it cannot be reached.
    runSteps({
        {"17 8", Outcome::Pass, "28\n"},
        {"17 44", Outcome::Pass, "", "serviceNum=0\n"},
        {"17 89 1", Outcome::Pass, "E_ROUTE_DVBC\n"},
    });
    EXPECT_NE(std::string::npos,
              mAgent->console().find("AT_ServiceManager: ChannelManager service not connected\nserviceNum=0\n"));
}

}  // namespace
}  // namespace koral::test
