// A test plan: one test a line, with an optional name and time-out, and
// comments after '#'. TYPE and CMD are numbers or names from the command
// table (`atctl --list`); parameters are numbers.
//
//   # the analogue scan takes a while
//   atv-scan-germany  17 4 9  timeout=120
//   dtv-count         DIRECT GET_DTV_CHANNEL_NUMBER
//   17 8
#ifndef ATCTL_PLAN_H
#define ATCTL_PLAN_H

#include <string>
#include <vector>

namespace atctl {

struct PlanEntry {
    std::string name;     // the command text when the line gives no name
    std::string command;  // "TYPE CMD [P...]" in numbers, one space between words
    std::string plan;     // the name of the plan the test comes from
    int lineNumber = 0;
    int timeoutSeconds = 0;  // 0: the run's time-out
};

struct Plan {
    std::string name;  // the file's name without folder and extension
    std::string path;
    std::vector<PlanEntry> entries;
};

// Parses plan text read from `source`; on an error returns false with
// "SOURCE:LINE: reason" in `error`. Two tests of one name are refused.
bool parsePlan(const std::string& text, const std::string& source, Plan* plan, std::string* error);

// Reads and parses the plan file at `path`.
bool loadPlan(const std::string& path, Plan* plan, std::string* error);

// One command given as words ("17", "4", "9" or "DIRECT", "ATV_SCAN", "9").
bool commandFromWords(const std::vector<std::string>& words, PlanEntry* entry, std::string* error);

// A decimal int32, as the agent's framework reads it.
bool isCommandNumber(const std::string& word);

// A word that starts a command: a number or the name of a command type.
bool startsCommand(const std::string& word);

}  // namespace atctl

#endif
