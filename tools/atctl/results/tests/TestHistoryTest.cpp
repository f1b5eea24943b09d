// What the history makes of a test's verdicts: the strip, the pass rate over
// the results that ran, durations, since when it fails and whether it flips.
#include <map>

#include <gtest/gtest.h>

#include "TestHistory.h"

namespace atctl::results {
namespace {

// One run a verdict mark, run ids 10, 11, ... one a day apart.
void runsOf(const std::string& marks, std::vector<StoredRun>* runs, std::vector<StoredResult>* results) {
    // A mark that is not in this map makes at() throw, so a typing error in a case ends the test
    // instead of passing as some verdict.
    const std::map<char, std::string> verdicts = {{'.', "PASS"},    {'F', "FAIL"}, {'M', "MALFORMED"},
                                                  {'T', "TIMEOUT"}, {'L', "LOST"}, {'-', "NOT RUN"}};
    for (size_t i = 0; i < marks.size(); i++) {
        StoredRun run;
        run.id = 10 + long(i);
        run.tv = "tv1";
        // 86400000 ms is one day, so run 12, the third mark, starts two days after run 10.
        run.startMs = 1798761600000LL + long(i) * 86400000LL;
        runs->push_back(run);
        StoredResult result;
        result.runId = run.id;
        result.plan = "nightly";
        result.name = "scan";
        result.verdict = verdicts.at(marks[i]);
        // The seconds follow the position of the mark, so a duration tells which run it came from.
        result.seconds = double(i + 1);
        results->push_back(result);
    }
}

// The pass rate divides by the results that ran: "F-F." gives 1 of 3, and "--" gives 0 although
// nothing ran. A flip is a change between passing and not passing from one result that ran to the
// next, so ".F.T" has three, while "T-L-" has none because a time-out and a lost result both count
// as failing.
TEST(TestHistory, VerdictsGiveStripRateFailingSinceAndFlips) {
    const struct {
        std::string marks;
        double passRate;
        bool failing;
        long long since;
        int flips;
        bool flaky;
    } cases[] = {
            {"....", 1.0, false, 0, 0, false},
            {"..FF", 0.5, true, 12, 1, false},      // broke once: failing since, not flaky
            {"FF..", 0.5, false, 0, 1, false},      // fixed
            {".F.T", 0.5, true, 13, 3, true},       // flips, failing again since the last run
            {"F-F.", 1.0 / 3, false, 0, 1, false},  // a run it did not run in changes nothing
            {"T-L-", 0.0, true, 10, 0, false},
            {"--", 0.0, false, 0, 0, false},
    };
    for (const auto& c : cases) {
        std::vector<StoredRun> runs;
        std::vector<StoredResult> results;
        runsOf(c.marks, &runs, &results);
        const std::vector<TestHistory> tests = testHistories(runs, results, "");
        // Stops the test here when there is no history, since the next line reads the first one.
        ASSERT_EQ(1u, tests.size());
        const TestHistory& t = tests[0];
        EXPECT_EQ(c.marks, t.strip);
        EXPECT_DOUBLE_EQ(c.passRate, t.passRate) << c.marks;
        EXPECT_EQ(c.failing, t.failing) << c.marks;
        // The rows that do not fail carry 0 as a filler for the run, which is not compared.
        if (c.failing) {
            EXPECT_EQ(c.since, t.failingSinceRun) << c.marks;
            // Run ids begin at 10, so the id less 10 is the index: run 12 is runs[2].
            EXPECT_EQ(runs[size_t(c.since - 10)].startMs, t.failingSinceMs) << c.marks;
        }
        EXPECT_EQ(c.flips, t.flips) << c.marks;
        EXPECT_EQ(c.flaky, t.flaky) << c.marks;
        // One entry for each result that ran and did not pass: "T-L-" ran 2 and passed 0, so it
        // has two.
        EXPECT_EQ(size_t(t.ran - t.passed), t.failures.size()) << c.marks;
    }
}

TEST(TestHistory, DurationsAreOfTheResultsThatRan) {
    std::vector<StoredRun> runs;
    std::vector<StoredResult> results;
    runsOf(".-.F", &runs, &results);  // seconds 1, 2, 3, 4; the second did not run
    const TestHistory t = testHistories(runs, results, "")[0];
    EXPECT_EQ((std::vector<double>{1, 3, 4}), t.seconds);
    // The median of 1, 3 and 4; counting the 2 of the run without a result would give 2.5.
    EXPECT_DOUBLE_EQ(3, t.medianSeconds);
    EXPECT_DOUBLE_EQ(4, t.lastSeconds);
}

TEST(TestHistory, TestsAreApartPerTvAndPlanAndTheGlobSelects) {
    std::vector<StoredRun> runs;
    std::vector<StoredResult> results;
    runsOf("..", &runs, &results);
    // A result names its run only by id, so the TV of the second result changes with its run.
    runs[1].tv = "tv2";
    // The copies keep run id 10 and so belong to tv1.
    StoredResult other = results[0];
    other.plan = "smoke";
    results.push_back(other);
    StoredResult tune = results[0];
    tune.name = "tune-dvbt";
    results.push_back(tune);
    const struct {
        std::string glob;
        std::vector<std::string> keys;
    } cases[] = {
            {"", {"tv1 nightly scan", "tv1 nightly tune-dvbt", "tv1 smoke scan", "tv2 nightly scan"}},
            {"tune-*", {"tv1 nightly tune-dvbt"}},
            {"nothing", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> keys;
        // The keys are compared in the order they come, so this also checks the sorting by TV,
        // then plan, then name.
        for (const TestHistory& t : testHistories(runs, results, c.glob))
            keys.push_back(t.tv + " " + t.plan + " " + t.name);
        EXPECT_EQ(c.keys, keys) << c.glob;
    }
}

}  // namespace
}  // namespace atctl::results
