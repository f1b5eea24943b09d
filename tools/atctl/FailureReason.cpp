#include "FailureReason.h"

#include <ctype.h>

#include "Commands.h"

namespace atctl {

namespace {

// Words with which the agent's tests and the TV's services say on the
// console that something went wrong ("IsSignalStable() fail", "Incorrect
// Service number: 1", "TvManager service not connected").
const char* const kFailureWords[] = {"fail", "error", "incorrect", "not connected", "timeout"};

std::string lowered(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = char(tolower(static_cast<unsigned char>(c)));
    return out;
}

bool saysFailure(const std::string& line) {
    const std::string text = lowered(line);
    for (const char* word : kFailureWords) {
        if (text.find(word) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

std::string failureReason(const std::string& command, const CommandResult& result, bool consoleFollowed) {
    if (!result.text.empty() || (result.outcome != Outcome::Fail && result.outcome != Outcome::Malformed)) return "";
    if (!isServed(command)) return "not served by the agent";
    for (auto line = result.console.rbegin(); line != result.console.rend(); ++line) {
        if (saysFailure(*line)) return "the console says: " + *line;
    }
    if (!consoleFollowed) return "the test wrote no reason; --console shows what the agent printed";
    return "the test wrote no reason, and the console none either";
}

}  // namespace atctl
