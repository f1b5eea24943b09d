// The report page: one HTML file with everything inside (data, styles, the
// chart library), so it opens from disk without a network. Per TV its last
// run and pass rate; per test a verdict strip and a duration chart, flaky
// tests first; each failure with its text and console lines; and each test
// side by side across the TVs.
#ifndef ATCTL_RESULTS_REPORTPAGE_H
#define ATCTL_RESULTS_REPORTPAGE_H

#include <string>

#include "TestHistory.h"

namespace atctl::results {

std::string reportPage(const std::vector<StoredRun>& runs, const std::vector<TestHistory>& tests,
                       const std::string& source);

}  // namespace atctl::results

#endif
