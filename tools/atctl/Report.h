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
    long long run = 1;  // the round of a soak run
};

struct Totals {
    int tests = 0;
    int passed = 0;
    int failed = 0;  // FAIL and MALFORMED
    int errors = 0;  // time-outs and lost results
    int notRun = 0;  // not sent, or without an answer from the agent
    double seconds = 0;
    void add(const CommandResult& result);
};

// `text` with every byte outside printable ASCII, tab and line ends as \xHH,
// so that any report format takes it, as the test log's fields do.
std::string printableBytes(const std::string& text);

const char* outcomeName(Outcome outcome);

// "PASS  name  (17 8, 1.0 s)", the test-log text under it ("| ") and the
// console lines ("> ").
void printRecord(FILE* out, const TestRecord& record, bool soak);
// The name of a test run in the reports: "name", in a soak run "name (run 3)".
std::string runName(const TestRecord& record, bool soak);
// The pieces of a JUnit XML report: one testsuite per plan, one testcase per
// test run. The suites' counts come before their cases, so the report is put
// together from cases written as they came.
std::string junitTestcase(const TestRecord& record, bool soak);
std::string junitHead(const Totals& totals);
std::string junitSuiteHead(const std::string& plan, const Totals& totals);
extern const char kJUnitSuiteTail[];
extern const char kJUnitTail[];

}  // namespace atctl

#endif
