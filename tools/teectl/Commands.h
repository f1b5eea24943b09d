// The commands of teectl, each one call (or a short sequence of calls) of libsecbridge.
#pragma once

#include <string>

#include "Args.h"

namespace teectl {

enum ExitCode {
    kExitOk = 0,
    kExitFailed = 1,       // the library or the secure side said no
    kExitUsage = 2,
    kExitInitFailed = 3,   // the session table could not be attached
    kExitStatus = 4,       // the application answered with a status of its own
};

struct Command {
    const char *name;
    const char *synopsis;
    const char *help;
    size_t minOperands;
    size_t maxOperands;
    int (*run)(const Args &);
};

const Command *findCommand(const std::string &name);
std::string usageText();

}  // namespace teectl
