// The agent's result lines in the test log:
//   AT_RESULT <PASS|FAIL|MALFORMED> "<command echoed>" "<text the test wrote>"
// both fields with backslash escapes.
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

}  // namespace atctl

#endif
