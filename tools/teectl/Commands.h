// The commands of teectl, each one call (or a short sequence of calls) of libsecbridge.
#pragma once

#include <string>

#include "Args.h"

namespace teectl {

enum ExitCode {
    kExitOk = 0,
    kExitFailed = 1,       // the library or the secure side said no
    kExitUsage = 2,
    kExitInitFailed = 3,   // no memory-map file, the simulator cannot be reached, or no session table
    kExitStatus = 4,       // the application answered with a status of its own
};

struct Command {
    const char *name;
    const char *synopsis;
    const char *help;
    // One letter per operand: s session, n number, t text, f readable file.
    const char *operands;
    // The options it takes, "name:kind" (kinds as above, x hex bytes, m memory type).
    const char *options;
    bool needsSimulator;
    int (*run)(const Args &);
};

const Command *findCommand(const std::string &name);
std::string usageText();
// The line that names the global options, for a wrong line.
const char *usageLine();

}  // namespace teectl
