// The way to a running agent: commands into its pipe, results out of its
// test log, and optionally the progress of scans out of its console output.
#ifndef ATCTL_AGENTLINK_H
#define ATCTL_AGENTLINK_H

#include <functional>
#include <string>

#include "FileTail.h"

namespace atctl {

enum class Outcome { Pass, Fail, Malformed, Timeout, AgentGone, NotRun };

struct CommandResult {
    Outcome outcome = Outcome::NotRun;
    std::string text;  // what the test wrote to the log, or why there is no verdict
    double seconds = 0;
};

struct AgentPaths {
    std::string pipe;
    std::string log;
    std::string console;  // empty: no progress from the console
};

class AgentLink {
public:
    // Called about once a second while a command runs, with the elapsed
    // seconds and the latest console lines.
    using ProgressHandler = std::function<void(int elapsedSeconds, const std::vector<std::string>& consoleLines)>;

    AgentLink() = default;
    ~AgentLink();
    AgentLink(const AgentLink&) = delete;
    AgentLink& operator=(const AgentLink&) = delete;

    // Fails at once, with a reason, when no agent reads the pipe.
    bool open(const AgentPaths& paths, std::string* error);
    // Sends one command and waits for its result line, at most timeoutSeconds.
    CommandResult run(const std::string& command, int timeoutSeconds, const ProgressHandler& onProgress);

private:
    bool send(const std::string& line, long long deadlineMs, std::string* error);
    bool findResult(const std::string& command, CommandResult* result);

    int m_pipe = -1;
    int m_inotify = -1;
    FileTail m_log;
    FileTail m_console;
};

}  // namespace atctl

#endif
