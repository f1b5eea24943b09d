// The direct commands with their test-log texts and results.
#include "AgentTest.h"

namespace koral::test {
namespace {

using atctl::Outcome;

class AgentCommandTest : public AgentTest {};

TEST_F(AgentCommandTest, InputSources) {
    ASSERT_NO_FATAL_FAILURE(startServing(R"({"inputSource": 28, "refusedSources": [2]})"));
    runSteps({
        // Right after start the agent has selected nothing: the TV's source, selected again.
        {"17 8", Outcome::Pass, "28\n"},
    });
    EXPECT_TRUE(mTv->waitForLine("trace: TvManager setInputSource(28)"));
    runSteps({
        {"17 1 23", Outcome::Pass, ""},
        {"17 8", Outcome::Pass, "23\n"},
        // A refused source is still the one the suite holds afterwards.
        {"17 1 2", Outcome::Fail, ""},
        {"17 8", Outcome::Fail, "2\n"},
        {"17 1 28", Outcome::Pass, ""},
    });
    EXPECT_NE(std::string::npos, mTv->stateJson().find("\"inputSource\":28"));
}

TEST_F(AgentCommandTest, RoutesCountsAndCommandsWithoutATest) {
    ASSERT_NO_FATAL_FAILURE(startServing("{}"));
    runSteps({
        {"17 88", Outcome::Pass, "DVBT\n"},
        {"17 89 1", Outcome::Pass, "E_ROUTE_DVBC\n"},
        {"17 88", Outcome::Pass, "DVBC\n"},
        {"17 89 2", Outcome::Pass, "E_ROUTE_DVBT\n"},
        {"17 88", Outcome::Pass, "DTMB\n"},
        {"17 89 5", Outcome::Fail, "Error SYS route type\n"},
        {"17 89 3", Outcome::Fail, "Error SYS route type\n"},
        {"17 89 -1", Outcome::Fail, "Error SYS route type\n"},
        {"17 89 0", Outcome::Pass, "E_ROUTE_DVBT\n"},
        {"17 44", Outcome::Pass, "", "serviceNum=3\n"},
        {"17 45", Outcome::Pass, "", "serviceNum=4\n"},
        {"17 12 471", Outcome::Fail, ""},
        {"17 11 21", Outcome::Fail, ""},
        {"17 0", Outcome::Fail, ""},
        {"17 5", Outcome::Fail, ""},
        {"17 93", Outcome::Fail, ""},
        {"17 1000", Outcome::Fail, ""},
        {"18 1", Outcome::Fail, "no test suite for command type 18"},
    });
    // Route 2 was asked of the player; 5, 3 and -1 never were.
    EXPECT_TRUE(mTv->waitForLine("trace: PlayerImpl switchDtvRoute(0)"));
    EXPECT_EQ(1, countOf(mTv->output(), "trace: PlayerImpl switchDtvRoute(2)"));
    EXPECT_EQ(0, countOf(mTv->output(), "trace: PlayerImpl switchDtvRoute(5)"));
    EXPECT_EQ(0, countOf(mTv->output(), "trace: PlayerImpl switchDtvRoute(3)"));
}

// The TV's per-service request counts, from its state.
std::string requestCounts(const std::string& state) {
    const size_t at = state.find("\"requests\":{");
    return at == std::string::npos ? "" : state.substr(at, state.find('}', at) - at);
}

// Declared but not served, and numbers nothing declares: false at once, and
// nothing is asked of the TV.
TEST_F(AgentCommandTest, CommandsWithoutATestFailAndAskTheTvNothing) {
    ASSERT_NO_FATAL_FAILURE(startServing("{}"));
    const std::string before = requestCounts(mTv->stateJson());
    ASSERT_NE("", before);
    std::vector<Step> steps;
    for (int cmd : {5, 6, 7, 9, 10, 13, 20, 21, 22, 23, 24, 25, 26, 27, 30, 31, 32, 33, 90, 91, 93, 94,  // declared
                    -1, 0, 14, 19, 34, 43, 46, 87, 95, 1000}) {
        steps.push_back({"17 " + std::to_string(cmd), Outcome::Fail, ""});
    }
    runSteps(steps);
    EXPECT_EQ(before, requestCounts(mTv->stateJson()));
}

TEST_F(AgentCommandTest, EmptyListsCountZeroAndHaveNoSignalToCheck) {
    ASSERT_NO_FATAL_FAILURE(startServing(R"({"channels": {"atv": [], "dtv": []}})"));
    runSteps({
        {"17 44", Outcome::Pass, "", "serviceNum=0\n"},
        {"17 45", Outcome::Pass, "", "serviceNum=0\n"},
        {"17 28", Outcome::Fail, "", "No service available!!\n"},
        {"17 29", Outcome::Fail, "", "No service available!!\n"},
    });
}

TEST_F(AgentCommandTest, RouteTheAgentDoesNotKnow) {
    ASSERT_NO_FATAL_FAILURE(startServing(R"({"dtvRoute": 3})"));
    runSteps({
        {"17 88", Outcome::Fail, ""},
        // The digital scan selects the source and sets the country, then gives up.
        {"17 3 9", Outcome::Fail, ""},
    });
    EXPECT_TRUE(mTv->waitForLine("trace: TvManager setInputSource(28)"));
    EXPECT_TRUE(mTv->waitForLine("trace: PlayerImpl setCountry(9)"));
    EXPECT_EQ(0, countOf(mTv->output(), "trace: ScanManagerImpl start"));
    EXPECT_EQ(0, mAgent->occurrences("###before lock"));
}

}  // namespace
}  // namespace koral::test
