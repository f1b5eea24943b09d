// An agent on a TV reached through a command prefix ("ssh root@tv1"): one
// long-lived remote writer that holds the pipe open and notes each command
// beside the log, one long-lived remote `tail -F` that follows the console
// and the log in the order they are written, and one short remote command
// at the start that reads the note. All paths are the TV's.
#ifndef ATCTL_SHELLTRANSPORT_H
#define ATCTL_SHELLTRANSPORT_H

#include <sys/types.h>

#include "Transport.h"

namespace atctl {

// A child `/bin/sh -c "VIA 'SCRIPT'"`, with pipes to its standard input and
// from its output, in a process group of its own: at the end it and all its
// children are ended, after a short grace, however they treat SIGTERM.
class RemoteCommand {
public:
    ~RemoteCommand();
    bool start(const std::string& via, const std::string& script, bool withInput, std::string* error);
    int input() const { return m_input; }
    int output() const { return m_output; }
    // Reads what is there without blocking; false at the end of the output.
    bool readAvailable(std::string* into);
    // Waits up to `waitMs` until the output has a complete line or ends; false
    // at its end, or once the command ended and nothing is left to read.
    bool waitLine(long long deadlineMs, std::vector<std::string>* lines);
    // The exit status once it ended (reaped), a description of it.
    std::string endDescription();
    // Whether it ended, waiting up to `waitMs` for it.
    bool reaped(int waitMs);

private:
    pid_t m_pid = -1;
    bool m_reaped = false;
    int m_status = 0;
    int m_input = -1;
    int m_output = -1;
    std::string m_buffer;
};

class ShellTransport : public Transport {
public:
    ShellTransport(const AgentPaths& paths, const Reach& reach) : m_paths(paths), m_reach(reach) {}

    bool open(std::string* error) override;
    bool readNote(std::string* note, long long* logSize, std::vector<std::string>* logSince,
                  std::string* error) override;
    bool send(const std::string& command, int timeoutSeconds, long long deadlineMs, std::string* error) override;
    WaitStatus wait(int waitMs, NewLines* lines, std::string* error) override;
    bool writtenSinceSend(const std::string& logLine) override;

private:
    bool startReader(std::string* error);
    bool startWriter(std::string* error);
    void sortLines(std::vector<std::string> lines, NewLines* into);
    std::string lostText(RemoteCommand& which, const char* what);

    AgentPaths m_paths;
    Reach m_reach;
    RemoteCommand m_reader;
    RemoteCommand m_writer;
    bool m_inLog = false;  // the reader's lines now come from the log, not the console
};

// `text` as one word for a POSIX shell.
std::string shellQuote(const std::string& text);

}  // namespace atctl

#endif
