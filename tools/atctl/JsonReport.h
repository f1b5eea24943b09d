// The JSON report: one object per run, with one object per test run and the
// run's totals, plans and seed (the fields are described in docs/agent.md).
#ifndef ATCTL_JSONREPORT_H
#define ATCTL_JSONREPORT_H

#include <stdint.h>
#include <stdio.h>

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

std::string jsonReport(const std::vector<TestRecord>& records, const RunFacts& facts);
// False with the reason if the report cannot be written.
bool writeJson(FILE* file, const std::vector<TestRecord>& records, const RunFacts& facts, std::string* error);

}  // namespace atctl

#endif
