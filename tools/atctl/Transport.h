// How commands reach an agent and its test log and console come back: on this
// host (LocalTransport) or through a shell command prefix such as
// "ssh root@tv1" (ShellTransport). AgentLink speaks commands over either.
#ifndef ATCTL_TRANSPORT_H
#define ATCTL_TRANSPORT_H

#include <memory>
#include <string>
#include <vector>

namespace atctl {

struct AgentPaths {
    std::string pipe;
    std::string log;
    std::string console;  // empty: the console is not followed
};

// How the agent is reached.
struct Reach {
    std::string via;         // empty: the agent runs on this host
    int waitSeconds = 0;     // how long an agent may take to read the pipe
    bool oneDriver = false;  // take the driver's lock beside the log, as atctl's runs do
};

struct NewLines {
    std::vector<std::string> log;
    std::vector<std::string> console;
};

enum class WaitStatus { Ready, Lost, Cancelled };

class Transport {
public:
    virtual ~Transport() = default;
    // Connects; from here on the lines written to the log and the console are followed.
    virtual bool open(std::string* error) = 0;
    // The note of the last sent command as it stands (empty if none), the
    // test log's size, and the log's lines since the note's offset.
    virtual bool readNote(std::string* note, long long* logSize, std::vector<std::string>* logSince,
                          std::string* error) = 0;
    // Notes `command` as sent and writes it into the pipe.
    virtual bool send(const std::string& command, int timeoutSeconds, long long deadlineMs, std::string* error) = 0;
    // Appends the complete lines written since the last call, waiting up to
    // `waitMs` if there are none yet. Lost: the agent or the link is gone
    // (the lines that came before still count); Cancelled: a stop was asked.
    virtual WaitStatus wait(int waitMs, NewLines* lines, std::string* error) = 0;

    // Whether a result line that came is in the log since the last send:
    // lines that follow the log in order need no look (true), a reader that
    // may show older lines (a file re-read after a rotation) is checked.
    virtual bool writtenSinceSend(const std::string&) { return true; }

    // After a failed open: whether another atctl drives the agent (the error names it).
    bool drivenByAnother() const { return m_drivenByAnother; }

protected:
    bool m_drivenByAnother = false;
};

std::unique_ptr<Transport> makeTransport(const AgentPaths& paths, const Reach& reach);

long long monotonicMs();

}  // namespace atctl

#endif
