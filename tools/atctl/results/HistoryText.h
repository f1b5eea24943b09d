// The history of each test for people (a table) and for scripts (JSON).
#ifndef ATCTL_RESULTS_HISTORYTEXT_H
#define ATCTL_RESULTS_HISTORYTEXT_H

#include <stdio.h>

#include <nlohmann/json.hpp>

#include "TestHistory.h"

namespace atctl::results {

void printHistory(FILE* out, const std::vector<StoredRun>& runs, const std::vector<TestHistory>& tests);

nlohmann::json runJson(const StoredRun& run);
nlohmann::json historyJson(const std::vector<StoredRun>& runs, const std::vector<TestHistory>& tests);

}  // namespace atctl::results

#endif
