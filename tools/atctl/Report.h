// What a run found, per test and in sum, for people and for CI servers.
#ifndef ATCTL_REPORT_H
#define ATCTL_REPORT_H

#include <stdio.h>

#include <string>
#include <vector>

#include "AgentLink.h"
#include "Plan.h"

namespace atctl {

struct TestRecord {
    PlanEntry entry;
    CommandResult result;
};

struct Totals {
    int tests = 0;
    int passed = 0;
    int failed = 0;   // FAIL and MALFORMED
    int errors = 0;   // time-outs and a lost agent
    int notRun = 0;
};

Totals countOutcomes(const std::vector<TestRecord>& records);
const char* outcomeName(Outcome outcome);

// "PASS  name  (17 8, 1.0 s)" and the test's log lines under it.
void printRecord(FILE* out, const TestRecord& record);
void printSummary(FILE* out, const Totals& totals);
// A JUnit XML report; false with the reason if the file cannot be written.
bool writeJUnit(const std::string& path, const std::string& suiteName, const std::vector<TestRecord>& records,
                std::string* error);

}  // namespace atctl

#endif
