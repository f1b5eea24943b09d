// The auto-tuning tests on the event path: the listener ends the wait.
#include <fstream>

#include "AgentTest.h"

namespace koral::test {
namespace {

using atctl::Outcome;

// Each scan takes four steps of 100 ms, so it ends by itself in well under a second.
const char kQuickScans[] = R"({"scan": {"stepMs": 100, "atvSteps": 4, "dtvSteps": 4}})";

class AgentScanTest : public AgentTest {};

TEST_F(AgentScanTest, AnalogueScanForGermany) {
    ASSERT_NO_FATAL_FAILURE(startServing(kQuickScans));
    runSteps({{"17 4 9", Outcome::Pass, "", "###after lock\n"}});
    // The 9 of the command arrives as the country. expectInOrder waits for the last line of its
    // list only, so the request that comes last must stay last here. The analogue scan sets the
    // country before the source; the digital one does it the other way round.
    expectInOrder({"trace: PlayerImpl setCountry(9)", "trace: TvManager setInputSource(1)",
                   "trace: ScanManagerImpl setAutoTuningStart(500000, 45200, 876250, 0)",
                   "trace: ScanManagerImpl setAutoTuningEnd()"});
    const std::string console = mAgent->console();
    const size_t before = console.find("###before lock\n");
    // The waiting thread's line may fall between the last event's lines.
    const size_t end = console.find("u8Percent = 100\n");
    const size_t after = console.find("###after lock\n");
    ASSERT_NE(std::string::npos, before);
    ASSERT_NE(std::string::npos, end);
    // Searched from the 100 % line on, so it is the last event's own frequency. 876250 is not past
    // the frequency bound, so the percentage is what ends this wait.
    EXPECT_NE(std::string::npos, console.find("u32FrequencyKHz = 876250\n", end)) << console;
    EXPECT_LT(before, after);
    EXPECT_LT(end, after);
    EXPECT_LE(1, countOf(console, "ATV Scan Waiting Event...\n"));
    EXPECT_NE(std::string::npos, mTv->stateJson().find("\"atv\":3"));
}

TEST_F(AgentScanTest, DigitalScanOnDvbT) {
    ASSERT_NO_FATAL_FAILURE(startServing(kQuickScans));
    runSteps({{"17 3 9", Outcome::Pass, "", "###after lock\n"}});
    // The scenario names no route, which gives DVB-T, and that route leads to startAutoScan.
    expectInOrder({"trace: TvManager setInputSource(28)", "trace: PlayerImpl setCountry(9)",
                   "trace: ScanManagerImpl startAutoScan()", "trace: ScanManagerImpl stopScan()",
                   "trace: ChannelManager changeToFirstService(1, 4)"});
    EXPECT_EQ(0, countOf(mTv->output(), "setScanParam"));
    EXPECT_NE(std::string::npos, mAgent->console().find("enScanStatus = 8\n"));
    EXPECT_LE(1, countOf(mAgent->console(), "DTV Scan Waiting Event...\n"));
}

TEST_F(AgentScanTest, DigitalScanOnDvbCSendsTheCableParameters) {
    // Route 1 is DVB-C.
    ASSERT_NO_FATAL_FAILURE(startServing(R"({"dtvRoute": 1, "scan": {"stepMs": 100, "dtvSteps": 3}})"));
    runSteps({{"17 3 9", Outcome::Pass, "", "###after lock\n"}});
    // The match is on part of a line, so the text can stop after the fifth value; the state below
    // covers the rest by name. The parameters must arrive before the scan starts.
    expectInOrder({"trace: ScanManagerImpl setScanParam(6875, 2, 0, 0, 0, ", "trace: ScanManagerImpl startFullScan()",
                   "trace: ScanManagerImpl stopScan()"});
    EXPECT_NE(std::string::npos,
              mTv->stateJson().find(R"("dvbcScanParam":{"constellation":2,"endFrequency":0,"networkId":0,)"
                                    R"("nitFrequency":0,"persistNitCableInfo":false,"symbolRate":6875})"));
    EXPECT_EQ(0, countOf(mTv->output(), "startAutoScan"));
}

// A country the player refuses is told on the console; the scan runs anyway.
TEST_F(AgentScanTest, RefusedCountryStillScans) {
    ASSERT_NO_FATAL_FAILURE(startServing(kQuickScans));
    // Both scans print the same line on one console. runSteps counts it before each command and
    // waits for one more, so the first scan's line cannot satisfy the second step.
    runSteps({
        {"17 4 50", Outcome::Pass, "", "###after lock\n"},
        {"17 3 50", Outcome::Pass, "", "###after lock\n"},
    });
    EXPECT_EQ(2, countOf(mAgent->console(), "Set Country Failed\n"));
    // The search resumes behind each match, so the second setCountry(50) has to be a new request,
    // made after the analogue scan started.
    expectInOrder({"trace: PlayerImpl setCountry(50)", "trace: ScanManagerImpl setAutoTuningStart(",
                   "trace: PlayerImpl setCountry(50)", "trace: ScanManagerImpl startAutoScan()"});
    // Neither command asked for 9: the TV kept the country it had.
    EXPECT_NE(std::string::npos, mTv->stateJson().find("\"country\":9"));
}

// On a terminal atctl rewrites one progress line while the scan runs.
TEST_F(AgentScanTest, AtctlShowsTheScanProgressOnATerminal) {
    if (system("command -v script >/dev/null") != 0) GTEST_SKIP() << "no script(1) to give atctl a terminal";
    ASSERT_NO_FATAL_FAILURE(startServing(R"({"scan": {"stepMs": 200, "atvSteps": 10}})"));
    // The paths are given one by one because KORAL_ROOT is not set for this atctl.
    const std::string atctl = atctlProgram() + " --console " + mAgent->consolePath() + " --pipe " +
                              mRoot->path("/Customer/testpipe") + " --log " + mRoot->path("/Customer/autotest.log") +
                              " 17 4 9";
    std::string output;
    // With -e script returns the exit status of its command, so the 0 is atctl's own; the
    // typescript goes to /dev/null.
    EXPECT_EQ(0, runProgram("script -qfec '" + atctl + "' /dev/null", &output)) << output;
    // Carriage return and erase-to-end-of-line are what rewrite the line in place.
    EXPECT_NE(std::string::npos, output.find("\r\033[K[1/1] 17 4 9  ATV scan ")) << output;
    EXPECT_NE(std::string::npos, output.find(" MHz, ")) << output;
    EXPECT_NE(std::string::npos, output.find("PASS      17 4 9  (17 4 9, ")) << output;
}

TEST_F(AgentScanTest, ScanThatNeverEndsIsATimeOutForAtctl) {
    ASSERT_NO_FATAL_FAILURE(startServing(R"({"scan": {"stepMs": 100, "atvSteps": 3, "endless": true}})"));
    // The second test is there to be left over: the agent is still inside the scan when the first
    // one times out.
    const std::string plan = mWorld->dir() + "/endless.plan";
    std::ofstream(plan) << "atv-scan 17 4 9\nsource 17 8\n";
    std::string output;
    const int status = runProgram(atctlProgram() + " --timeout 3 --pipe " + mRoot->path("/Customer/testpipe") +
                                      " --log " + mRoot->path("/Customer/autotest.log") + " " + plan,
                                  &output);
    // A timeout gives the same exit status as a failed test.
    EXPECT_EQ(1, status) << output;
    EXPECT_NE(std::string::npos, output.find("TIMEOUT   atv-scan  (17 4 9, ")) << output;
    EXPECT_NE(std::string::npos, output.find("          | no result after 3 s\n")) << output;
    EXPECT_NE(std::string::npos, output.find("NOT RUN   source  (17 8, 0.0 s)\n")) << output;
    EXPECT_NE(std::string::npos, output.find("2 tests: 0 passed, 0 failed, 1 timed out or lost, 1 not run, ")) << output;
    // The agent keeps waiting, once a second.
    mAgent->waitForConsole("ATV Scan Waiting Event...\n", 4);
}

}  // namespace
}  // namespace koral::test
