// Why a test failed when its test-log text is empty: many of the agent's
// tests write no reason, and a verdict without one sends people to the TV's
// console by hand.
#ifndef ATCTL_FAILUREREASON_H
#define ATCTL_FAILUREREASON_H

#include <string>

#include "AgentLink.h"

namespace atctl {

// The reason atctl knows for a FAIL or MALFORMED of `command` that came
// without text: the command is not served, or the last console line of the
// run that says what failed; empty for a result that has its own text.
std::string failureReason(const std::string& command, const CommandResult& result, bool consoleFollowed);

}  // namespace atctl

#endif
