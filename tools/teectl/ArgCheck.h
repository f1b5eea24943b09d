// Checks a command's operands and options before the library starts, so that a
// wrong line is refused with nothing sent and nothing printed by the library.
#pragma once

#include <string>

#include "Args.h"
#include "Commands.h"

namespace teectl {

// Empty when the line fits the command; else what is wrong with it.
std::string checkArgs(const Command &command, const Args &args);

}  // namespace teectl
