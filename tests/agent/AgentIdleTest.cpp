// An idle agent costs nothing: asleep in its read while a writer holds the
// pipe open, and waking once a second (the idle wait) when no writer does.
// A loop that spins instead passes every command, so it is seen here, in
// what /proc counts for the agent over a few seconds.
#include <dirent.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "AgentTest.h"

namespace koral::test {
namespace {

using atctl::Outcome;

// The window of each measurement, and what an idle agent may use in it: a
// bound a loaded 2-core machine keeps to (the idle wait wakes the command
// thread 3 times; the scheduler rounds CPU to 10 ms ticks), far below a
// loop that spins (3 s of CPU alone, or hundreds of preemptions under load).
const int kWindowSeconds = 3;
const long kMostWakeups = 40;
const long kMostCpuMs = 250;

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The fields of /proc/PID/stat after the command name; [0] is field 3, the state.
std::vector<std::string> statFields(const std::string& pid) {
    const std::string stat = fileText("/proc/" + pid + "/stat");
    const size_t nameEnd = stat.rfind(')');
    std::vector<std::string> fields;
    if (nameEnd == std::string::npos) return fields;
    std::istringstream in(stat.substr(nameEnd + 1));
    for (std::string field; in >> field;) fields.push_back(field);
    return fields;
}

struct Usage {
    long wakeups = 0;  // context switches, voluntary and not, of every thread
    long cpuMs = 0;    // user and system time of the process
};

long statusField(const std::string& status, const char* name) {
    const size_t at = status.find(std::string(name) + ":");
    return at == std::string::npos ? 0 : atol(status.c_str() + at + strlen(name) + 1);
}

Usage usageOf(pid_t pid) {
    Usage usage;
    const std::string dir = "/proc/" + std::to_string(pid);
    if (DIR* tasks = opendir((dir + "/task").c_str())) {
        for (dirent* entry; (entry = readdir(tasks)) != nullptr;) {
            if (entry->d_name[0] == '.') continue;
            const std::string status = fileText(dir + "/task/" + entry->d_name + "/status");
            usage.wakeups +=
                    statusField(status, "voluntary_ctxt_switches") + statusField(status, "nonvoluntary_ctxt_switches");
        }
        closedir(tasks);
    }
    const std::vector<std::string> fields = statFields(std::to_string(pid));
    if (fields.size() > 12) {
        const long ticks = atol(fields[11].c_str()) + atol(fields[12].c_str());  // utime, stime
        usage.cpuMs = ticks * 1000 / sysconf(_SC_CLK_TCK);
    }
    return usage;
}

// What the agent uses over the window, from now.
Usage usageOver(pid_t pid) {
    const Usage before = usageOf(pid);
    poll(nullptr, 0, kWindowSeconds * 1000);
    const Usage after = usageOf(pid);
    return {after.wakeups - before.wakeups, after.cpuMs - before.cpuMs};
}

class AgentIdleTest : public AgentTest {};

TEST_F(AgentIdleTest, WakesSeldomAndUsesNoCpuWithAWriterAndWithout) {
    ASSERT_NO_FATAL_FAILURE(startTv("{}"));
    startAgent();
    ASSERT_TRUE(mAgent->waitForConsole("######auto test loop start##########"));
    const pid_t agent = mAgent->pid();

    // A writer of the test's own, so that it can go away; the agent opens
    // its end just after the start line.
    const atctl::AgentPaths paths = {mRoot->path("/Customer/testpipe"), mRoot->path("/Customer/autotest.log"), ""};
    auto writer = std::make_unique<atctl::AgentLink>();
    std::string error;
    ASSERT_TRUE(writer->open(paths, &error, atctl::Reach{"", 30})) << error;
    // A command that returns at once: the loop is past it and back in its read.
    ASSERT_EQ(Outcome::Fail, writer->run("17 1000", 60, [](int, const std::vector<std::string>&) {}).outcome);

    const Usage held = usageOver(agent);
    writer.reset();
    const Usage none = usageOver(agent);

    printf("idle over %d s: a writer holds the pipe: %ld wake-ups, %ld ms CPU; no writer: %ld wake-ups, %ld ms CPU\n",
           kWindowSeconds, held.wakeups, held.cpuMs, none.wakeups, none.cpuMs);
    EXPECT_GE(kMostWakeups, held.wakeups);
    EXPECT_GE(kMostCpuMs, held.cpuMs);
    EXPECT_GE(kMostWakeups, none.wakeups);
    EXPECT_GE(kMostCpuMs, none.cpuMs);
}

}  // namespace
}  // namespace koral::test
