// Commands to a running agent and their results: the result line in its test
// log, the console lines printed meanwhile, and the progress of long commands.
// Over a Transport: the agent on this host or on a TV behind a shell command.
#ifndef ATCTL_AGENTLINK_H
#define ATCTL_AGENTLINK_H

#include <stdio.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ResultLine.h"
#include "Transport.h"

namespace atctl {

enum class Outcome { Pass, Fail, Malformed, Timeout, Lost, AgentGone, NotRun };

struct CommandResult {
    Outcome outcome = Outcome::NotRun;
    std::string text;                  // what the test wrote to the log, or why there is no verdict
    std::vector<std::string> console;  // what the agent printed while it ran (with a console)
    long long startEpochMs = 0;
    double seconds = 0;
};

class AgentLink {
public:
    // Called about once a second while a command runs, with the elapsed
    // seconds and the console lines since the last call.
    using ProgressHandler = std::function<void(int elapsedSeconds, const std::vector<std::string>& consoleLines)>;

    AgentLink() = default;
    AgentLink(const AgentLink&) = delete;
    AgentLink& operator=(const AgentLink&) = delete;

    // Fails with a reason when no agent reads the pipe (after paths.waitSeconds).
    bool open(const AgentPaths& paths, std::string* error, const Reach& reach = Reach());
    // After a failed open: whether another atctl drives the agent.
    bool drivenByAnother() const { return m_transport != nullptr && m_transport->drivenByAnother(); }
    // Makes sure the agent is not still running a command sent before (by an
    // earlier run that timed out or was stopped): says so on `messages`, waits
    // for it while its time-out lasts, and fails if it does not end by then.
    bool settle(FILE* messages, std::string* error);
    // Sends one command and waits for its result, at most timeoutSeconds.
    CommandResult run(const std::string& command, int timeoutSeconds, const ProgressHandler& onProgress);

private:
    bool settleOwed(const ResultLine& parsed);
    std::string resultInLog(const std::string& command);
    bool takeLines(const std::string& command, NewLines& lines, CommandResult* result);

    std::unique_ptr<Transport> m_transport;
    // Results the agent still owes the log for commands it reported lost or
    // that timed out: when they come, they are not a later command's.
    std::map<std::string, int> m_owed;
};

}  // namespace atctl

#endif
