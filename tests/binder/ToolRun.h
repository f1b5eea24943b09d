// Runs the `service` tool, or any command line, and collects what it printed.
#ifndef TESTS_BINDER_TOOLRUN_H
#define TESTS_BINDER_TOOLRUN_H

#include <string>

namespace koral::test {

struct ToolRun {
    int status;       // the exit code, or minus the signal that ended it (as waitChild), or -1000
    std::string out;  // standard output and standard error together
};

ToolRun runCommand(const std::string& command);
ToolRun runService(const std::string& args);

}  // namespace koral::test

#endif
