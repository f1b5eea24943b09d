// What the history says of each test: its verdicts over the runs as a strip,
// pass rate, durations, since when it fails and whether it flips. One test is
// one plan's test on one TV.
#ifndef ATCTL_RESULTS_TESTHISTORY_H
#define ATCTL_RESULTS_TESTHISTORY_H

#include <string>
#include <vector>

#include "ResultStore.h"

namespace atctl::results {

struct TestHistory {
    std::string tv;
    std::string plan;
    std::string name;
    // One mark a result, oldest first: . PASS, F FAIL, M MALFORMED, T TIMEOUT,
    // L LOST, - not run (no agent, not sent).
    std::string strip;
    int ran = 0;  // results with a verdict; the pass rate is over these
    int passed = 0;
    double passRate = 0;
    double medianSeconds = 0;
    double lastSeconds = 0;
    std::vector<double> seconds;  // of each result that ran, oldest first
    // Its last verdict did not pass: the first run of that failing stretch.
    bool failing = false;
    long long failingSinceRun = 0;
    long long failingSinceMs = 0;
    // Flaky: it went from pass to not pass or back more than once; one change
    // is a break or a fix, not a flip.
    int flips = 0;
    bool flaky = false;
    std::vector<StoredResult> failures;  // each result that ran and did not pass
};

char verdictMark(const std::string& verdict);

// Per test of `results` whose name matches `glob` (all when empty), ordered by
// TV, plan and name.
std::vector<TestHistory> testHistories(const std::vector<StoredRun>& runs, const std::vector<StoredResult>& results,
                                       const std::string& glob);

// "2027-01-02 17:04" in UTC.
std::string dateText(long long epochMs);

}  // namespace atctl::results

#endif
