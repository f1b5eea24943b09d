/*
 * Runs a program with stdout and stderr on pipes, collects both until they end, then reaps the
 * child. One deadline covers all the reading, and a child that overruns it is killed. The exit
 * code stays -1 unless the child ended by itself within the limit.
 */
#include "securefixture/RunTool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace securefixture {

namespace {

using Clock = std::chrono::steady_clock;

// Reads both pipes until both end or the deadline passes; false on the deadline.
// `stopPid` (when > 0) is sent SIGTERM once a whole line is out.
bool drain(int outFd, int errFd, ToolResult &r, Clock::time_point deadline, pid_t stopPid)
{
    // Both pipes are polled together, because a child blocked on one full pipe would never finish
    // the other.
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string *sinks[2] = {&r.out, &r.err};
    int open = 2;
    while (open > 0) {
        // The time left is worked out anew each round, so steady output cannot extend the limit.
        // Less than one millisecond rounds down to 0 and counts as expired.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        int ready = poll(fds, 2, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return ready == 0 ? false : true;
        for (int i = 0; i < 2; i++) {
            if (fds[i].fd < 0 || !fds[i].revents)
                continue;
            char buf[4096];
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, static_cast<std::size_t>(n));
                // The search runs over all output so far, so a line that arrives in pieces still
                // counts. Clearing stopPid keeps the signal to one.
                if (stopPid > 0 && r.out.find('\n') != std::string::npos) {
                    kill(stopPid, SIGTERM);
                    stopPid = 0;
                }
            } else if (n == 0 || errno != EINTR) {
                // poll ignores a negative descriptor, so the finished pipe no longer wakes the
                // loop.
                fds[i].fd = -1;
                open--;
            }
        }
    }
    return true;
}

}  // namespace

ToolResult runTool(const std::vector<std::string> &argv, int timeoutMs, bool stopOnFirstLine)
{
    ToolResult r;
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return r;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return r;
    }
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // dup2 clears close-on-exec on the copies, so the program keeps only 1 and 2 of these
        // pipes.
        dup2(out[1], 1);
        dup2(err[1], 2);
        execv(args[0], args.data());
        _exit(127);
    }
    // While this process held a write end, the pipes would never report their end and drain would
    // run to the deadline.
    close(out[1]);
    close(err[1]);
    bool ended = pid > 0 && drain(out[0], err[0], r, Clock::now() + std::chrono::milliseconds(timeoutMs),
                                  stopOnFirstLine ? pid : 0);
    close(out[0]);
    close(err[0]);
    if (pid <= 0)
        return r;
    if (!ended)
        kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (ended && WIFEXITED(status))
        r.exitCode = WEXITSTATUS(status);
    return r;
}

}  // namespace securefixture
