// atagent for one test: a private root (its own "/proc/cmdline" and
// "/Customer"), the agent started under it in the test's binder world, its
// console followed line by line, and commands sent through its pipe.
#ifndef TESTS_AGENT_AGENTPROCESS_H
#define TESTS_AGENT_AGENTPROCESS_H

#include <sys/types.h>

#include <memory>
#include <string>

#include "AgentLink.h"

namespace koral::test {

// A root directory under `parent` with the kernel command line given.
class AgentRoot {
public:
    AgentRoot(const std::string& parent, const std::string& cmdline);
    const std::string& dir() const { return mDir; }
    // A fixed path under this root.
    std::string path(const char* fixedPath) const { return mDir + fixedPath; }
    std::string logText() const;

private:
    std::string mDir;
};

class AgentProcess {
public:
    // Starts atagent with KORAL_ROOT set to `root`; its console also goes to
    // root/console.txt.
    explicit AgentProcess(const AgentRoot& root);
    // Stops the agent (it never ends by itself once it serves).
    ~AgentProcess();
    AgentProcess(const AgentProcess&) = delete;
    AgentProcess& operator=(const AgentProcess&) = delete;

    // Waits until the console shows `needle` `count` times; false after `timeoutMs`.
    bool waitForConsole(const std::string& needle, int count = 1, int timeoutMs = 30000);
    std::string console();
    int occurrences(const std::string& needle);
    // Waits until the agent serves its pipe.
    bool waitServing(int timeoutMs = 30000);
    // The exit status once it has ended, or -1000 if it still runs after `timeoutMs`.
    int waitExit(int timeoutMs);
    // Sends one command through the pipe and waits for its result line.
    atctl::CommandResult run(const std::string& command, int timeoutSeconds = 60);
    const std::string& consolePath() const { return mConsolePath; }
    pid_t pid() const { return mPid; }

private:
    struct Console;

    const AgentRoot& mRoot;
    std::string mConsolePath;
    pid_t mPid = -1;
    bool mEnded = false;
    std::shared_ptr<Console> mConsole;
    std::unique_ptr<atctl::AgentLink> mLink;
};

// How often `needle` occurs in `text`.
int countOf(const std::string& text, const std::string& needle);
// The path of the built atctl.
std::string atctlProgram();
// Runs a program to its end; its standard output and error together into `output`.
int runProgram(const std::string& commandLine, std::string* output);

}  // namespace koral::test

#endif
