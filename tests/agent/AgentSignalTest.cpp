// The signal check over small channel lists with the scenario's faults.
#include <iterator>
#include <regex>

#include "AgentTest.h"

namespace koral::test {
namespace {

using atctl::Outcome;

// Signal checks run over lists of three channels, and the console is counted to see how far each
// check went: a start line for every change and an unmute line for every stable channel. runSteps
// waits for a line printed near the end of the command, and the test then takes one copy of the
// console for its counts. One unstable channel makes the digital check (17 28) fail, while the
// analogue one (17 29) passes and reports it in its summary. The tests for other sources look at
// the outcome and at tvsim's trace, as no channels are visited there.
const char kThreeDtv[] = R"({"channels": {"dtv": [
    {"number": 1, "name": "One", "frequency": 474000},
    {"number": 2, "name": "Two", "frequency": 498000},
    {"number": 3, "name": "Three", "frequency": 522000}]}, "otherSourcesStable": false})";

// The second change lands on an unstable channel (position 2).
const char kUnstableDtv[] = R"({"channels": {"dtv": [
    {"number": 1, "name": "One", "frequency": 474000},
    {"number": 2, "name": "Two", "frequency": 498000},
    {"number": 3, "name": "Three", "frequency": 522000, "stable": false}]}})";

// The unstable channel has a stable one on either side, so a check that gave up at it would show
// fewer than three starts.
const char kUnstableAtv[] = R"({"channels": {"atv": [
    {"number": 1, "name": "ARD", "frequency": 175250},
    {"number": 2, "name": "ZDF", "frequency": 487250, "stable": false},
    {"number": 3, "name": "WDR", "frequency": 583250}]}})";

// The channel-change trace lines, whole: colour, tag, time stamp, text.
const std::string kDtvStartLine = "\x1b\\[0;35m\\[DTV channel change\\]\\[[0-9]+\\] Zapping  start   \x1b\\[0m\n";
// The start line closes with the colour code 0m, this one with 0;39m; the patterns keep them
// apart. Brackets are escaped for the regex, and [0-9]+ takes whatever time stamp was printed.
const std::string kDtvUnmuteLine = "\x1b\\[0;31m\\[DTV channel change\\]\\[[0-9]+\\] : Unmute\x1b\\[0;39m\n";
const std::string kAtvStartLine =
    "\x1b\\[0;35m\\[AUTO_TEST\\]\\[ATV channel change\\]\\[[0-9]+\\] : Start Change\x1b\\[0m\n";
const std::string kAtvUnmuteLine =
    "\x1b\\[0;31m\\[AUTO_TEST\\]\\[ATV channel change\\]\\[[0-9]+\\] : Unmute\x1b\\[0;39m\n";

// Counts matches that do not overlap. The default-made iterator is the end mark, so a text without
// a match gives 0. A malformed pattern throws std::regex_error.
int matchesOf(const std::string& text, const std::string& pattern) {
    const std::regex re(pattern);
    return int(std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

class AgentSignalTest : public AgentTest {};

TEST_F(AgentSignalTest, AllStableDigitalChannelsPass) {
    // This scenario also marks the other sources unstable, which must not touch the digital
    // result.
    ASSERT_NO_FATAL_FAILURE(startServing(kThreeDtv));
    runSteps({{"17 28", Outcome::Pass, "", "Incorrect Service number: 0\n"}});
    const std::string console = mAgent->console();
    EXPECT_NE(std::string::npos, console.find("serviceNum=3\n"));
    EXPECT_NE(std::string::npos, console.find("DTV serviceNum=3\n"));
    EXPECT_EQ(3, countOf(console, "Zapping  start"));
    EXPECT_EQ(6, countOf(console, "[DTV channel change]["));  // a start and an unmute line each
    EXPECT_EQ(3, countOf(console, " : Unmute"));
    // The counts above look for fragments; these patterns also fix colours, tag, spacing and line
    // end.
    EXPECT_EQ(3, matchesOf(console, kDtvStartLine)) << console;
    EXPECT_EQ(3, matchesOf(console, kDtvUnmuteLine)) << console;
    // Each change names the program it leaves.
    for (const char* pre : {"=1\niPreServiceNumr=1\n", "=1\niPreServiceNumr=2\n", "=1\niPreServiceNumr=3\n"}) {
        // The literal runs from the end of the start line into the next two lines. With the second
        // value it needs "iPreServiceType=1" and "iPreServiceNumr=2" right behind a start line,
        // and just once.
        EXPECT_EQ(1, countOf(console, std::string("Zapping  start   \x1b[0m\niPreServiceType") + pre)) << pre;
    }
    // The list is walked as a ring: the first change leaves One for position 1, and the last
    // leaves Three and comes back to position 0. That is why One is reported too.
    EXPECT_NE(std::string::npos, console.find("<CI><Current Program Info><Name>[1] :Two\n"
                                              "<CI><Current Program Info><Frequency>[1] :498000\n"));
    EXPECT_NE(std::string::npos, console.find("<CI><Current Program Info><Name>[0] :One\n"));
    // One unbroken literal, so nothing else may be printed between the per-channel results and the
    // totals.
    EXPECT_NE(std::string::npos, console.find("HaveSignal() OK\n\n<CI><CheckDigitalTV>[0] :0\n<CI><CheckDigitalTV>[1] :0\n"
                                              "<CI><CheckDigitalTV>[2] :0\nTotal Service number: 3\n"
                                              "Incorrect Service number: 0\n"));
}

TEST_F(AgentSignalTest, OneUnstableDigitalChannelFailsAtTheEnd) {
    ASSERT_NO_FATAL_FAILURE(startServing(kUnstableDtv));
    runSteps({{"17 28", Outcome::Fail, "", "Incorrect service number: 1(3)*****\n"}});
    const std::string console = mAgent->console();
    EXPECT_NE(std::string::npos, console.find("u32Number: 3 IsSignalStable() fail *****\n"));
    // Every channel was still visited, and no summary follows the failure.
    EXPECT_EQ(3, countOf(console, "Zapping  start"));
    // Three starts but two unmutes: the unstable channel is never unmuted.
    EXPECT_EQ(2, countOf(console, " : Unmute"));
    EXPECT_EQ(0, countOf(console, "HaveSignal() OK"));
    EXPECT_EQ(0, countOf(console, "Total Service number"));
}

TEST_F(AgentSignalTest, OneUnstableAnalogueChannelStillPasses) {
    ASSERT_NO_FATAL_FAILURE(startServing(kUnstableAtv));
    // Same fault as in the digital test above, other outcome: the command passes and the count of
    // 1 is all that tells of it.
    runSteps({{"17 29", Outcome::Pass, "", "Incorrect Service number: 1\n"}});
    const std::string console = mAgent->console();
    EXPECT_NE(std::string::npos, console.find("ATV serviceNum=3\n"));
    EXPECT_EQ(3, countOf(console, " : Start Change"));
    // The tag stands in start and unmute lines alike: 5 in all, less the 3 starts, leaves 2.
    EXPECT_EQ(2, countOf(console, "[AUTO_TEST][ATV channel change][") - 3);  // unmute on the stable two
    EXPECT_EQ(3, matchesOf(console, kAtvStartLine)) << console;
    EXPECT_EQ(2, matchesOf(console, kAtvUnmuteLine)) << console;
    EXPECT_NE(std::string::npos, console.find("u32Number: 2 IsSignalStable() fail *****\n"));
    EXPECT_NE(std::string::npos, console.find("Total Service number: 3\nIncorrect Service number: 1\n"));
    // The totals are printed here even with an unstable channel, but without the OK line that
    // comes before them in the all-stable digital run.
    EXPECT_EQ(0, countOf(console, "HaveSignal() OK"));
    EXPECT_TRUE(mTv->waitForLine("trace: TvManager setInputSource(1)"));
}

TEST_F(AgentSignalTest, SwitchOnlyStopsAtTheFirstStableChannel) {
    ASSERT_NO_FATAL_FAILURE(startServing(kThreeDtv));
    // This command prints no summary, so the unmute itself is the line to wait for.
    runSteps({{"17 92", Outcome::Pass, "", " : Unmute"}});
    const std::string console = mAgent->console();
    EXPECT_EQ(1, countOf(console, " : Unmute"));
    // All three channels are stable, so a second start would mean the command went on after its
    // first success.
    EXPECT_EQ(1, countOf(console, "Zapping  start"));
    EXPECT_EQ(0, countOf(console, "<CI><Current Program Info>"));
    EXPECT_EQ(0, countOf(console, "Total Service number"));
}

TEST_F(AgentSignalTest, OtherSourcesOnlyAskThePlayer) {
    ASSERT_NO_FATAL_FAILURE(startServing(kThreeDtv));  // other sources unstable
    runSteps({
        {"17 1 23", Outcome::Pass, ""},
        {"17 2", Outcome::Fail, ""},
    });
    // The check itself selects nothing: one switch by each command.
    EXPECT_TRUE(mTv->waitForLine("trace: TvManager setInputSource(23)", 2));
    // The wait above shows that two selections arrived; the exact count rules out a third.
    EXPECT_EQ(2, countOf(mTv->output(), "trace: TvManager setInputSource(23)"));
    EXPECT_EQ(0, countOf(mAgent->console(), "serviceNum="));
}

TEST_F(AgentSignalTest, StableOtherSourcePasses) {
    // An empty scenario leaves tvsim at its defaults. 17 2 passes with them, so the failure in the
    // test above comes from otherSourcesStable.
    ASSERT_NO_FATAL_FAILURE(startServing("{}"));
    runSteps({
        {"17 1 23", Outcome::Pass, ""},
        {"17 2", Outcome::Pass, ""},
    });
}

TEST_F(AgentSignalTest, SourceThatCannotBeSelected) {
    ASSERT_NO_FATAL_FAILURE(startServing(R"({"refusedSources": [28]})"));
    runSteps({{"17 28", Outcome::Fail, "", "SetInputSource Fail\n"}});
    // The command ends at the refused source, before any channel change begins.
    EXPECT_EQ(0, countOf(mAgent->console(), "Zapping"));
}

}  // namespace
}  // namespace koral::test
