/*
 * Runs a command line through the shell, reads its output to the end and only then collects its
 * status.
 */
#include "ToolRun.h"

#include <stdio.h>
#include <sys/wait.h>

namespace koral::test {

ToolRun runCommand(const std::string& command) {
    const std::string cmd = command + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ToolRun r{-1000, ""};
    if (p == nullptr) return r;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int st = pclose(p);
    // Exit code 3 gives 3; a shell ended by signal 9 gives -9.
    if (WIFEXITED(st)) r.status = WEXITSTATUS(st);
    if (WIFSIGNALED(st)) r.status = -WTERMSIG(st);
    return r;
}

ToolRun runService(const std::string& args) { return runCommand(std::string(SERVICE_TOOL_PATH) + " " + args); }

}  // namespace koral::test
