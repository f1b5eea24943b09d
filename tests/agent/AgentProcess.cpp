/*
 * Runs the agent as a child process under a directory tree of its own and lets a test talk to it
 * and watch it. A reader thread collects the child's output from a pipe into a text under a lock,
 * and the wait methods sleep until that text holds what they look for. Commands go over a link
 * that is opened once the agent serves its pipe and then kept. The child is reaped either by
 * waitExit or by the destructor, and mEnded records which.
 */
#include "AgentProcess.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

namespace koral::test {

// Counts matches that do not overlap: "aa" is found twice in "aaaa", at 0 and 2. The needle must
// not be empty, or the search would never advance.
int countOf(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) n++;
    return n;
}

namespace {

// Uses the monotonic clock, so setting the system time does not move a deadline.
long long nowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

}  // namespace

AgentRoot::AgentRoot(const std::string& parent, const std::string& cmdline) : mDir(parent + "/root") {
    std::filesystem::create_directories(mDir + "/proc");
    std::filesystem::create_directories(mDir + "/Customer");
    std::ofstream(mDir + "/proc/cmdline") << cmdline;
}

// A log that does not exist yet reads as an empty string.
std::string AgentRoot::logText() const {
    std::ifstream in(path("/Customer/autotest.log"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The agent's standard output, read on a thread as it comes and kept in a file too.
struct AgentProcess::Console {
    int fd = -1;
    std::thread reader;
    // Guards `text`, which the reader thread extends while test threads search it.
    std::mutex lock;
    std::condition_variable changed;
    std::string text;

    void read(const std::string& path) {
        std::ofstream file(path);
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            // Zero comes once every write end of the pipe is closed, which is how the thread
            // learns that the output is over.
            if (n <= 0) break;
            file.write(buffer, n);
            file.flush();
            // Taken only after the file write, so tests do not wait on the disk for the lock.
            std::lock_guard<std::mutex> guard(lock);
            text.append(buffer, size_t(n));
            changed.notify_all();
        }
    }
};

AgentProcess::AgentProcess(const AgentRoot& root)
    : mRoot(root), mConsolePath(root.dir() + "/console.txt"), mConsole(std::make_shared<Console>()) {
    int fds[2];
    // With O_CLOEXEC the agent keeps only the copies made by dup2, which do not carry the flag.
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    mPid = fork();
    if (mPid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        setenv("KORAL_ROOT", root.dir().c_str(), 1);
        execl(ATAGENT_PATH, ATAGENT_PATH, (char*)nullptr);
        _exit(127);
    }
    // The parent must drop its write end, or the reader would never see the end of the output and
    // joining it would hang.
    close(fds[1]);
    mConsole->fd = fds[0];
    mConsole->reader = std::thread([console = mConsole, path = mConsolePath] { console->read(path); });
}

AgentProcess::~AgentProcess() {
    // The order matters: the link is closed, the child ended and reaped, then the reader joined,
    // which needs the output to have ended. The descriptor is closed last because the reader uses
    // it until then.
    mLink.reset();
    if (mPid > 0 && !mEnded) {
        kill(mPid, SIGTERM);
        int status;
        while (waitpid(mPid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (mConsole->reader.joinable()) mConsole->reader.join();
    close(mConsole->fd);
}

// `count` is a total since the agent started, so output that came before the call counts too. To
// wait for new output, add the occurrences seen so far.
bool AgentProcess::waitForConsole(const std::string& needle, int count, int timeoutMs) {
    std::unique_lock<std::mutex> guard(mConsole->lock);
    const bool seen = mConsole->changed.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                                                 [&] { return countOf(mConsole->text, needle) >= count; });
    if (!seen) ADD_FAILURE() << "no \"" << needle << "\" x" << count << " on the console:\n" << mConsole->text;
    return seen;
}

std::string AgentProcess::console() {
    std::lock_guard<std::mutex> guard(mConsole->lock);
    return mConsole->text;
}

int AgentProcess::occurrences(const std::string& needle) { return countOf(console(), needle); }

// The loop's start line comes just before the agent opens its pipe; a
// writer that comes at that moment may find no reader yet, so the link is
// retried briefly until the agent's open has begun.
bool AgentProcess::waitServing(int timeoutMs) {
    // The timeout applies to the start line and then afresh to the link, so with 5000 ms the call
    // can take about 10 seconds.
    if (!waitForConsole("######auto test loop start##########", 1, timeoutMs)) return false;
    const atctl::AgentPaths paths = {mRoot.path("/Customer/testpipe"), mRoot.path("/Customer/autotest.log"), ""};
    const long long deadline = nowMs() + timeoutMs;
    std::string error;
    for (;;) {
        auto link = std::make_unique<atctl::AgentLink>();
        if (link->open(paths, &error)) {
            mLink = std::move(link);
            return true;
        }
        if (nowMs() > deadline) break;
        // A poll without descriptors is just a sleep of 10 ms between tries.
        poll(nullptr, 0, 10);
    }
    ADD_FAILURE() << "the agent does not serve its pipe: " << error;
    return false;
}

int AgentProcess::waitExit(int timeoutMs) {
    // The process's descriptor becomes readable when it ends.
    const int pidFd = int(syscall(SYS_pidfd_open, mPid, 0));
    // -1000 stands for no result; it cannot be mistaken for an exit status (0 to 255) or a negated
    // signal number.
    if (pidFd < 0) return -1000;
    pollfd ended = {pidFd, POLLIN, 0};
    const int ready = poll(&ended, 1, timeoutMs);
    close(pidFd);
    int status = 0;
    if (ready <= 0 || waitpid(mPid, &status, 0) != mPid) return -1000;
    // Once reaped, the process id may be reused, so the destructor must not signal it.
    mEnded = true;
    // Everything it printed is in once its output has ended.
    mConsole->reader.join();
    // An exit with 3 gives 3; an end by SIGTERM gives -15.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

atctl::CommandResult AgentProcess::run(const std::string& command, int timeoutSeconds) {
    // The first command opens the link; if the agent never serves, the caller gets a default
    // result and the failure is already recorded.
    if (mLink == nullptr && !waitServing()) return {};
    return mLink->run(command, timeoutSeconds, [](int, const std::vector<std::string>&) {});
}

std::string atctlProgram() { return ATCTL_PATH; }

int runProgram(const std::string& commandLine, std::string* output) {
    FILE* pipe = popen((commandLine + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return -1;
    char buffer[4096];
    // Appends to `output`, so whatever the caller already had there stays.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output->append(buffer, n);
    const int status = pclose(pipe);
    // A program ended by a signal gives -1, the same as one that popen could not start.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace koral::test
