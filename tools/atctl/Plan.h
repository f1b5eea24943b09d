// A test plan: one command a line, with an optional name and time-out, and
// comments after '#'.
//
//   # the analogue scan takes a while
//   atv-scan-germany  17 4 9  timeout=120
//   17 8
#ifndef ATCTL_PLAN_H
#define ATCTL_PLAN_H

#include <string>
#include <vector>

namespace atctl {

struct PlanEntry {
    std::string name;     // the command text when the line gives no name
    std::string command;  // "TYPE CMD [P...]", one space between words
    int lineNumber = 0;
    int timeoutSeconds = 0;  // 0: the run's time-out
};

struct Plan {
    std::string name;
    std::vector<PlanEntry> entries;
};

// Parses plan text; on an error returns false with "line N: reason" in `error`.
bool parsePlan(const std::string& text, Plan* plan, std::string* error);

// One command given as words ("17", "4", "9").
bool commandFromWords(const std::vector<std::string>& words, PlanEntry* entry, std::string* error);

// A decimal int32, as the agent's framework reads it.
bool isCommandNumber(const std::string& word);

}  // namespace atctl

#endif
