#include "AgentLink.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <string.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

#include "ResultLine.h"

namespace atctl {

namespace {

const int kProgressPeriodMs = 1000;

long long nowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

Outcome outcomeOf(const std::string& verdict) {
    if (verdict == "PASS") return Outcome::Pass;
    if (verdict == "MALFORMED") return Outcome::Malformed;
    return Outcome::Fail;
}

// A writer's end of a pipe opened without blocking: with no reader the
// open fails (ENXIO) instead of waiting for one.
int openPipe(const std::string& path, std::string* error) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        *error = "no command pipe at " + path + " (" + strerror(errno) + "); is atagent running?";
        return -1;
    }
    if (!S_ISFIFO(st.st_mode)) {
        *error = path + " is not a named pipe";
        return -1;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = errno == ENXIO ? "no agent is reading " + path : path + ": " + strerror(errno);
    }
    return fd;
}

void drain(int fd) {
    char buffer[4096];
    while (read(fd, buffer, sizeof buffer) > 0) {
    }
}

}  // namespace

AgentLink::~AgentLink() {
    if (m_pipe >= 0) close(m_pipe);
    if (m_inotify >= 0) close(m_inotify);
}

bool AgentLink::open(const AgentPaths& paths, std::string* error) {
    if (!m_log.open(paths.log, error)) {
        *error = "no test log: " + *error;
        return false;
    }
    if (!paths.console.empty() && !m_console.open(paths.console, error)) {
        *error = "no console output: " + *error;
        return false;
    }
    m_inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_inotify < 0 || inotify_add_watch(m_inotify, paths.log.c_str(), IN_MODIFY) < 0 ||
        (!paths.console.empty() && inotify_add_watch(m_inotify, paths.console.c_str(), IN_MODIFY) < 0)) {
        *error = std::string("cannot watch the test log: ") + strerror(errno);
        return false;
    }
    m_pipe = openPipe(paths.pipe, error);
    return m_pipe >= 0;
}

bool AgentLink::send(const std::string& line, long long deadlineMs, std::string* error) {
    size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = write(m_pipe, line.data() + done, line.size() - done);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n < 0 && errno == EPIPE) {
            *error = "the agent stopped reading the pipe";
            return false;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            *error = std::string("cannot write the pipe: ") + strerror(errno);
            return false;
        }
        // The pipe is full: the agent is not reading. Wait for room until the deadline.
        pollfd pfd = {m_pipe, POLLOUT, 0};
        const long long left = deadlineMs - nowMs();
        if (left <= 0 || poll(&pfd, 1, int(left)) == 0) {
            *error = "the agent did not take the command";
            return false;
        }
    }
    return true;
}

bool AgentLink::findResult(const std::string& command, CommandResult* result) {
    for (const std::string& line : m_log.newLines()) {
        ResultLine parsed;
        if (parseResultLine(line, &parsed) && parsed.echo == command) {
            result->outcome = outcomeOf(parsed.verdict);
            result->text = parsed.text;
            return true;
        }
    }
    return false;
}

CommandResult AgentLink::run(const std::string& command, int timeoutSeconds, const ProgressHandler& onProgress) {
    const long long startMs = nowMs();
    const long long deadlineMs = startMs + timeoutSeconds * 1000LL;
    CommandResult result;
    // Results of earlier commands, or of other writers, are not this one's.
    m_log.skipToEnd();
    if (m_console.isOpen()) m_console.skipToEnd();
    if (!send(command + "\n", deadlineMs, &result.text)) {
        result.outcome = Outcome::AgentGone;
        return result;
    }
    std::vector<std::string> consoleLines;
    long long nextProgressMs = startMs + kProgressPeriodMs;
    for (;;) {
        if (findResult(command, &result)) break;
        if (m_console.isOpen()) {
            for (std::string& line : m_console.newLines()) consoleLines.push_back(std::move(line));
        }
        const long long now = nowMs();
        if (now >= nextProgressMs) {
            onProgress(int((now - startMs) / 1000), consoleLines);
            consoleLines.clear();
            nextProgressMs = now + kProgressPeriodMs;
        }
        if (now >= deadlineMs) {
            result.outcome = Outcome::Timeout;
            result.text = "no result after " + std::to_string(timeoutSeconds) + " s";
            break;
        }
        // The pipe's writer end reports POLLERR once the agent has closed its end.
        pollfd fds[2] = {{m_inotify, POLLIN, 0}, {m_pipe, 0, 0}};
        const int waitMs = int(std::min(deadlineMs, nextProgressMs) - now);
        if (poll(fds, 2, waitMs) < 0 && errno != EINTR) {
            result.outcome = Outcome::AgentGone;
            result.text = std::string("cannot wait for the result: ") + strerror(errno);
            break;
        }
        if (fds[0].revents & POLLIN) drain(m_inotify);
        if (fds[1].revents & POLLERR) {
            // The result may have been written just before the agent went.
            if (!findResult(command, &result)) {
                result.outcome = Outcome::AgentGone;
                result.text = "the agent stopped reading the pipe";
            }
            break;
        }
    }
    result.seconds = double(nowMs() - startMs) / 1000.0;
    return result;
}

}  // namespace atctl
