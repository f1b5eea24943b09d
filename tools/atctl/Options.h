// What the command line asks for, read strictly: an unknown option, a value
// that is not a plain number, or options that exclude each other are named.
#ifndef ATCTL_OPTIONS_H
#define ATCTL_OPTIONS_H

#include <stdint.h>

#include <string>
#include <vector>

#include "AgentLink.h"
#include "Plan.h"

namespace atctl {

struct Options {
    int timeoutSeconds = 300;  // per test, unless its plan line says timeout=S
    std::string junit;
    std::string json;
    AgentPaths paths;
    Reach reach{"", 0, true};
    std::vector<std::string> only;  // glob patterns of test names
    std::vector<std::string> skip;
    bool stopOnFail = false;
    long long repeat = 0;  // 0: once, or with --until-fail as often as it takes
    bool forever = false;
    bool untilFail = false;
    bool shuffle = false;
    bool seedGiven = false;
    uint32_t seed = 0;
    std::string results;  // the results database, "" for the default file
    bool noResults = false;
    std::string tv;  // the name the run is recorded under; "" for the --via host, else "local"
    bool lastFailed = false;
    bool dryRun = false;
    bool list = false;
    bool help = false;
    std::vector<std::string> words;  // plan files, or one command
};

// Fills `options` from the arguments; false with the reason in `error`.
// `fixedPath` turns one of the system's fixed paths into the host's.
bool parseOptions(int argc, const char* const* argv, std::string (*fixedPath)(const char*), Options* options,
                  std::string* error);

std::string usageText();

// The time-out a test runs with.
int timeoutFor(const PlanEntry& entry, const Options& options);

}  // namespace atctl

#endif
