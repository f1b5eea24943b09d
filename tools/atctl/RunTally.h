// The counts a run's summary prints: the totals and, per test, its runs.
// Bounded by the number of tests, not of test runs, so a soak that runs for
// days holds no more than one that ran a round.
#ifndef ATCTL_RUNTALLY_H
#define ATCTL_RUNTALLY_H

#include <stdio.h>

#include <map>
#include <string>
#include <vector>

#include "Report.h"
#include "RunObserver.h"

namespace atctl {

class RunTally : public RunObserver {
public:
    bool runStarted(const RunStart&, std::string*) override { return true; }
    void testFinished(const TestRecord& record) override;
    void runEnded(int, long long) override {}

    const Totals& totals() const { return m_totals; }
    // The totals; in a soak run first a line per test with its runs.
    void print(FILE* out, bool soak) const;

private:
    Totals m_totals;
    std::vector<std::string> m_order;  // plan and name of each test, as first run
    std::map<std::string, Totals> m_perTest;
};

}  // namespace atctl

#endif
