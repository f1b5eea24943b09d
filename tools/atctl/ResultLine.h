// The agent's result lines in the test log:
//   AT_RESULT <PASS|FAIL|MALFORMED> "<command echoed>" "<text the test wrote>"
// and, on its console, the line for a result it could not write to the log:
//   AT_LOST "<command echoed>" "<reason>"
// all fields with backslash escapes.
#ifndef ATCTL_RESULTLINE_H
#define ATCTL_RESULTLINE_H

#include <string>

namespace atctl {

struct ResultLine {
    std::string verdict;
    std::string echo;
    std::string text;
};

// False for any line that is not a well-formed result line.
bool parseResultLine(const std::string& line, ResultLine* result);

struct LostLine {
    std::string echo;
    std::string reason;
};

// False for any line that is not a well-formed AT_LOST line.
bool parseLostLine(const std::string& line, LostLine* lost);

}  // namespace atctl

#endif
