// Soak runs: rounds of a plan, shuffled from a seed that replays, until a
// failure, or until stopped.
#include <signal.h>
#include <stdlib.h>

#include <nlohmann/json.hpp>

#include "AtctlWorld.h"

namespace koral::test {
namespace {

// Drives atctl through many rounds of short plans and compares three accounts of the same run: the
// printed lines, the JSON report and the JUnit report. Bounded soaks are run to their end with
// atctl(); endless ones go to the background with startAtctl(), and a signal follows once a given
// round has been printed. From then on the number of test runs is not fixed, so those tests
// compare the accounts with each other or with a lower bound.
class AtctlSoakTest : public AtctlWorld {};

// Keeps the order of the report, which is the order of the run, so two shuffles can be compared as
// lists. The report must hold a `tests` array whose entries have a string as name.
std::vector<std::string> namesIn(const nlohmann::json& report) {
    std::vector<std::string> names;
    for (const nlohmann::json& test : report["tests"]) names.push_back(test["name"]);
    return names;
}

// Unserved commands fail at once, so rounds are quick; --skip keeps them out.
const char kQuickPlan[] =
        "a 17 1001\n"
        "b 17 1002\n"
        "c 17 1003\n"
        "d 17 1004\n";

TEST_F(AtctlSoakTest, RepeatShuffledFromASeedThatReplays) {
    ASSERT_NO_FATAL_FAILURE(startAgent());
    const std::string plan = writeFile("quick.plan", kQuickPlan);
    std::string output;
    // Four tests in 3 rounds give 12 test runs, all failed because none of the commands is served.
    EXPECT_EQ(1,
              atctl({"--repeat", "3", "--shuffle", "--json", dir() + "/first.json", "--junit", dir() + "/r.xml", plan},
                    &output));
    const size_t seedAt = output.find("shuffled with --seed ");
    ASSERT_EQ(0u, seedAt) << output;
    // `shuffled with --seed ` is 21 characters long; the seed is the rest of that first line.
    const std::string seed = output.substr(21, output.find('\n') - 21);
    EXPECT_NE(std::string::npos, output.find("  runs passed   FAIL TIMEOUT/LOST NOT RUN   seconds  test\n     3      0 "
                                             "     3            0       0 "))
            << output;
    EXPECT_NE(std::string::npos, output.find("12 test runs: 0 passed, 12 failed, ")) << output;
    const nlohmann::json first = nlohmann::json::parse(readFile(dir() + "/first.json"));
    EXPECT_EQ(3, first["rounds"]);
    EXPECT_EQ(std::stoul(seed), first["seed"].get<unsigned long>());
    const std::vector<std::string> order = namesIn(first);
    ASSERT_EQ(12u, order.size());
    // ` (run 3)` is 8 characters long. The last entry belongs to round 3 because the shuffle stays
    // within a round.
    EXPECT_EQ(" (run 3)", order.back().substr(order.back().size() - 8));
    const std::string xml = readFile(dir() + "/r.xml");
    for (const char* name : {"a (run 1)", "a (run 2)", "a (run 3)", "d (run 3)"}) {
        // Each round's test is a test case with a name of its own, found exactly once.
        EXPECT_EQ(1, occurrences(xml, std::string("<testcase name=\"") + name + "\"")) << name;
    }

    // --seed without --shuffle shuffles too, and has to give the same order in all three rounds.
    EXPECT_EQ(1, atctl({"--repeat", "3", "--seed", seed, "--json", dir() + "/again.json", plan}, &output));
    EXPECT_EQ(order, namesIn(nlohmann::json::parse(readFile(dir() + "/again.json"))));
}

TEST_F(AtctlSoakTest, UntilFailStopsAtTheFirstFailure) {
    ASSERT_NO_FATAL_FAILURE(startAgent());
    const std::string plan = writeFile("p.plan", "route-dvbt 17 89 0\nroute-dvbc 17 89 1\n");
    std::string output;
    // Both pass: --repeat bounds the rounds.
    EXPECT_EQ(0, atctl({"--until-fail", "--repeat", "2", plan}, &output));
    EXPECT_NE(std::string::npos, output.find("4 test runs: 4 passed, ")) << output;
    const std::string failing = writeFile("f.plan", "route-dvbt 17 89 0\nunserved 17 1000\nroute-dvbc 17 89 1\n");
    // No --repeat here, so only the failure can end the run.
    EXPECT_EQ(1, atctl({"--until-fail", failing}, &output));
    const size_t unserved = output.find("FAIL      unserved (run 1)  (17 1000, ");
    ASSERT_NE(std::string::npos, unserved) << output;
    // The reason must stand on the line right after the verdict: the position after that line's
    // newline is where it has to be found.
    EXPECT_EQ(output.find('\n', unserved) + 1, output.find("          | not served by the agent\n", unserved))
            << output;
    // The failure also cuts its own round short; the test after it is listed as not run, and no
    // second round begins.
    EXPECT_NE(std::string::npos, output.find("NOT RUN   route-dvbc (run 1)  (17 89 1, 0.0 s)")) << output;
    EXPECT_EQ(std::string::npos, output.find("(run 2)")) << output;
}

TEST_F(AtctlSoakTest, ForeverRunsUntilStoppedThenSummarises) {
    ASSERT_NO_FATAL_FAILURE(startAgent());
    const std::string plan = writeFile("p.plan", "route-dvbt 17 89 0\n");
    auto run = startAtctl({"--forever", "--json", dir() + "/r.json", plan});
    // Three finished rounds give the lower bound used below; more may finish before the signal
    // arrives.
    ASSERT_TRUE(run->waitForOutput("PASS      route-dvbt (run 3)"));
    run->signal(SIGTERM);
    EXPECT_EQ(143, run->wait());
    const std::string output = run->output();
    // Unlike in a single run, a test cut off by the stop is left out, so the totals hold only
    // finished test runs and all of them passed.
    EXPECT_EQ(std::string::npos, output.find("NOT RUN   route-dvbt")) << output;
    const nlohmann::json report = nlohmann::json::parse(readFile(dir() + "/r.json"));
    const int runs = report["totals"]["tests"];
    EXPECT_GE(runs, 3);
    EXPECT_EQ(runs, report["totals"]["passed"]);
    EXPECT_NE(std::string::npos, output.find(" test runs: " + std::to_string(runs) + " passed, ")) << output;
}

// kill -9 leaves no moment to write anything: the reports on the disk are
// whole, and hold every test run atctl had printed.
TEST_F(AtctlSoakTest, AKilledSoakLeavesWholeReportsWithEveryFinishedRun) {
    ASSERT_NO_FATAL_FAILURE(startAgent());
    const std::string plan = writeFile("quick.plan", kQuickPlan);
    const std::string json = dir() + "/r.json";
    const std::string junit = dir() + "/r.xml";
    auto run = startAtctl({"--forever", "--json", json, "--junit", junit, plan});
    // Without a shuffle this is the 19th test run, 4 full rounds of 4 and then a, b and c, so the
    // reports have been rewritten many times by now.
    ASSERT_TRUE(run->waitForOutput("FAIL      c (run 5)"));
    // Counted before the kill. atctl may finish more tests in between, so the reports can hold
    // more than this number but not fewer.
    const int printed = occurrences(run->output(), "FAIL      ");
    run->signal(SIGKILL);
    run->wait();
    const nlohmann::json report = nlohmann::json::parse(readFile(json));
    const int reported = report["totals"]["tests"];
    EXPECT_LE(printed, reported);
    // The totals and the list must come from the same moment.
    EXPECT_EQ(size_t(reported), report["tests"].size());
    // The two files are replaced one after the other: a kill between the two
    // leaves one of them a test ahead, each whole and holding every printed test.
    const std::string xml = readFile(junit);
    const int inJunit = occurrences(xml, "<testcase ");
    EXPECT_LE(printed, inJunit);
    EXPECT_LE(std::abs(reported - inJunit), 1);
    // The count in the header must match the elements that follow, which a file cut short or mixed
    // from two versions would not give.
    EXPECT_EQ(0u, xml.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites tests=\"" +
                           std::to_string(inJunit) + "\" "))
            << xml;
    EXPECT_EQ(inJunit, occurrences(xml, "</testcase>"));
    const std::string tail = "  </testsuite>\n</testsuites>\n";
    // Sizes are unsigned, so a file shorter than the tail would make the subtraction below wrap
    // around.
    ASSERT_LE(tail.size(), xml.size());
    EXPECT_EQ(tail, xml.substr(xml.size() - tail.size()));
}

// The agent stays busy with a scan that never ends: each round after it
// times out at its first test, and the soak still runs every round.
TEST_F(AtctlSoakTest, ATimeoutSkipsTheRestOfItsRoundOnly) {
    // The endless scan keeps the agent busy through both rounds, so route, which passes at once on
    // a free agent, cannot finish in round 2.
    ASSERT_NO_FATAL_FAILURE(startAgent("{\"scan\": {\"endless\": true}}"));
    const std::string plan = writeFile("p.plan", "route 17 89 0\nscan 17 4 9\nsource 17 8\n");
    const std::string json = dir() + "/r.json";
    std::string output;
    EXPECT_EQ(1, atctl({"--repeat", "2", "--timeout", "2", "--json", json, plan}, &output));
    EXPECT_NE(std::string::npos, output.find("TIMEOUT   scan (run 1)  (17 4 9, ")) << output;
    // After a time-out the rest of the round is not sent, and the reason names the test that holds
    // the agent.
    EXPECT_NE(std::string::npos, output.find("NOT RUN   source (run 1)  (17 8, 0.0 s)\n          | not sent: the agent "
                                             "is still busy with scan\n"))
            << output;
    EXPECT_NE(std::string::npos, output.find("TIMEOUT   route (run 2)  (17 89 0, ")) << output;
    EXPECT_NE(std::string::npos, output.find("NOT RUN   source (run 2)  (17 8, 0.0 s)")) << output;
    const nlohmann::json report = nlohmann::json::parse(readFile(json));
    EXPECT_EQ(2, report["rounds"]);
    EXPECT_EQ((std::vector<std::string>{"route (run 1)", "scan (run 1)", "source (run 1)", "route (run 2)",
                                        "scan (run 2)", "source (run 2)"}),
              namesIn(report));
    // scan in round 1 and route in round 2.
    EXPECT_EQ(2, report["totals"]["timed_out_or_lost"]);
    // source in round 1, then scan and source in round 2. With the two time-outs and the one pass
    // that makes 6, the full 2 rounds of 3.
    EXPECT_EQ(3, report["totals"]["not_run"]);
}

}  // namespace
}  // namespace koral::test
