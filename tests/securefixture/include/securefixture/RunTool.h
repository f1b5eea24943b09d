// Runs a program of the secure-world stack as a user would, for tests of its
// command line: the exit code and what it wrote on each stream.
#ifndef SECUREFIXTURE_RUNTOOL_H
#define SECUREFIXTURE_RUNTOOL_H

#include <string>
#include <vector>

namespace securefixture {

struct ToolResult {
    int exitCode = -1;  // -1: killed after the time limit, or ended by a signal
    std::string out;
    std::string err;
};

// argv[0] is the program's path. The child inherits this process's environment.
// `stopOnFirstLine`: SIGTERM once the first line is out, for programs that serve until told.
ToolResult runTool(const std::vector<std::string> &argv, int timeoutMs = 10000, bool stopOnFirstLine = false);

}  // namespace securefixture

#endif
