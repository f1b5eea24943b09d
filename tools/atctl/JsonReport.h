// The JSON report: one object per run, with one object per test run and the
// run's totals, plans and seed (the fields are described in docs/agent.md).
// Put together from test objects written as they came: jsonHead, the test
// objects joined by ",\n", then jsonTail.
#ifndef ATCTL_JSONREPORT_H
#define ATCTL_JSONREPORT_H

#include <stdint.h>

#include <string>
#include <vector>

#include "Report.h"

namespace atctl {

struct RunFacts {
    std::vector<std::string> plans;  // the plan files, in order; empty for one command
    bool shuffled = false;
    uint32_t seed = 0;
    long long rounds = 0;
    bool soak = false;
};

extern const char kJsonHead[];
// One test run's object on one line.
std::string jsonTest(const TestRecord& record, bool soak);
std::string jsonTail(const Totals& totals, const RunFacts& facts);

}  // namespace atctl

#endif
