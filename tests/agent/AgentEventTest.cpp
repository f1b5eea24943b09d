// The agent's listeners on the paths only a scripted TV reaches: scans that
// end on the frequency bound or on a status that does not end the wait,
// events while no scan waits or after the wait, the channel manager's event.
#include <thread>

#include "AgentTest.h"

namespace koral::test {
namespace {

using atctl::Outcome;

class AgentEventTest : public AgentTest {};

// An ATV event past 876250 kHz ends the wait at 50 %; one at 99 % and exactly 876250 kHz does not.
TEST_F(AgentEventTest, AtvScanEndsOnTheFrequencyBoundRatherThanThePercentage) {
    ASSERT_NO_FATAL_FAILURE(startServing(R"({"scan": {"stepMs": 1500, "atvEvents": [
        {"percent": 99, "frequency": 876250}, {"percent": 50, "frequency": 876251}]}})"));
    runSteps({{"17 4 9", Outcome::Pass, "", "###after lock\n"}});
    const std::string console = mAgent->console();
    // The waiting thread's line may fall between an event's lines: each field is looked for alone.
    const size_t first = console.find("u8Percent = 99\n");
    const size_t second = console.find("u8Percent = 50\n");
    ASSERT_NE(std::string::npos, first) << console;
    ASSERT_NE(std::string::npos, second) << console;
    EXPECT_NE(std::string::npos, console.find("u32FrequencyKHz = 876250\n", first)) << console;
    EXPECT_NE(std::string::npos, console.find("u32FrequencyKHz = 876251\n", second)) << console;
    // Still waiting after the first event.
    EXPECT_NE(std::string::npos, console.substr(first, second - first).find("ATV Scan Waiting Event...\n"));
    EXPECT_LT(second, console.find("###after lock\n"));
    EXPECT_EQ(std::string::npos, console.find("u8Percent = 100\n"));
}

// A DTV scan that tvsim ends with status 7 leaves the agent waiting, until a status 8 comes.
TEST_F(AgentEventTest, DtvScanEndedByAnotherStatusKeepsTheAgentWaiting) {
    ASSERT_NO_FATAL_FAILURE(startServing(R"({"scan": {"stepMs": 100, "dtvSteps": 3, "endless": true}})"));
    atctl::CommandResult result;
    std::thread scan([&] { result = mAgent->run("17 3 9"); });
    // No assertion may leave before the join; the command ends by the last event below.
    EXPECT_TRUE(mAgent->waitForConsole("DTV Scan Waiting Event...\n"));
    EXPECT_TRUE(mTv->waitForLine("trace: ScanManagerImpl startAutoScan()"));
    EXPECT_EQ("ok", mTv->control("scan-end 7"));
    EXPECT_TRUE(mAgent->waitForConsole("enScanStatus = 7\n"));
    const int waited = mAgent->occurrences("DTV Scan Waiting Event...\n");
    EXPECT_TRUE(mAgent->waitForConsole("DTV Scan Waiting Event...\n", waited + 2));
    EXPECT_EQ(0, mAgent->occurrences("###after lock\n"));
    EXPECT_NE(std::string::npos, mTv->stateJson().find(R"("running":false)"));  // tvsim's scan is over
    EXPECT_EQ("ok 1", mTv->control("event player EVENT_DTV_AUTO_TUNING_SCAN_INFO enScanStatus=8"));
    scan.join();
    EXPECT_EQ("PASS", std::string(atctl::outcomeName(result.outcome)));
    EXPECT_TRUE(mAgent->waitForConsole("###after lock\n"));
}

TEST_F(AgentEventTest, ChannelManagerEventReachesTheListener) {
    ASSERT_NO_FATAL_FAILURE(startServing("{}"));
    EXPECT_EQ("ok 1", mTv->control("event channelManager EVENT_NOTIFY_TEMPLATE 5 6 7"));
    EXPECT_TRUE(mAgent->waitForConsole("notify(5, 6, 7)\n"));
    EXPECT_EQ("ok 1", mTv->control("event channelManager 1 -1 0 2147483647"));  // by its code
    EXPECT_TRUE(mAgent->waitForConsole("notify(-1, 0, 2147483647)\n"));
}

// End events while no scan waits change nothing: the next scans wait for their own end.
TEST_F(AgentEventTest, ScanEventsWhileNoScanWaits) {
    ASSERT_NO_FATAL_FAILURE(startServing(R"({"scan": {"stepMs": 100, "atvSteps": 3, "dtvSteps": 3}})"));
    EXPECT_EQ("ok 1", mTv->control("event player EVENT_DTV_AUTO_TUNING_SCAN_INFO enScanStatus=8"));
    EXPECT_EQ("ok 1", mTv->control("event player EVENT_ATV_AUTO_TUNING_SCAN_INFO u8Percent=100"));
    EXPECT_TRUE(mAgent->waitForConsole("enScanStatus = 8\n"));
    EXPECT_TRUE(mAgent->waitForConsole("u8Percent = 100\n"));
    runSteps({
        {"17 8", Outcome::Pass, "28\n"},
        {"17 4 9", Outcome::Pass, "", "###after lock\n"},
        {"17 3 9", Outcome::Pass, "", "###after lock\n"},
    });
    // Each scan waited for its own last event.
    EXPECT_EQ(2, countOf(mAgent->console(), "enScanStatus = 8\n"));
    EXPECT_EQ(2, countOf(mAgent->console(), "u8Percent = 100\n"));
    EXPECT_LE(1, countOf(mAgent->console(), "ATV Scan Waiting Event...\n"));
    EXPECT_LE(1, countOf(mAgent->console(), "DTV Scan Waiting Event...\n"));
}

// An event after the agent has stopped waiting (here right after it stopped
// the scan, from the scenario's timeline) is printed and ends nothing.
TEST_F(AgentEventTest, ScanEventAfterTheAgentStoppedWaiting) {
    ASSERT_NO_FATAL_FAILURE(startServing(R"({"scan": {"stepMs": 100, "dtvSteps": 2}, "timeline": [
        {"after": {"service": "scanManager", "operation": "stopScan"},
         "do": "event player EVENT_DTV_AUTO_TUNING_SCAN_INFO enScanStatus=8 u8ScanPercentageNum=77"}]})"));
    runSteps({{"17 3 9", Outcome::Pass, "", "###after lock\n"}});
    EXPECT_TRUE(mAgent->waitForConsole("u8ScanPercentageNum = 77\n"));
    // It came after the scan's last event, which had ended the wait.
    const std::string console = mAgent->console();
    ASSERT_NE(std::string::npos, console.find("u8ScanPercentageNum = 100\n"));
    EXPECT_LT(console.find("u8ScanPercentageNum = 100\n"), console.find("u8ScanPercentageNum = 77\n"));
    runSteps({
        {"17 8", Outcome::Pass, "28\n"},
        {"17 3 9", Outcome::Pass, "", "###after lock\n"},
    });
}

}  // namespace
}  // namespace koral::test
