/*
 * Runs the real atctl and agent programs as child processes of a test and lets the test wait for
 * what they print. AtctlChild puts both output streams of atctl on one pipe; a reader thread
 * gathers the text under a lock and wakes the waiters. The agent's console goes to a plain file
 * instead, which waitForConsole follows by its change events. That file comes into being in
 * startAgent, so console waits belong after it.
 */
#include "AtctlWorld.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace koral::test {

namespace {

// Monotonic time, so that a change of the system clock cannot move a deadline.
long long nowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits on the file's changes until it holds `needle` `count` times.
bool waitForText(const std::string& path, const std::string& needle, int count, int timeoutMs) {
    // The watch is set before the first reading of the file: text written between a reading and
    // the poll leaves an event pending, and the poll returns at once. The file must exist already,
    // else adding the watch fails and the answer is false without a wait.
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, path.c_str(), IN_MODIFY) < 0) {
        if (watch >= 0) close(watch);
        return false;
    }
    const long long deadline = nowMs() + timeoutMs;
    bool seen = false;
    while (!(seen = occurrences(fileText(path), needle) >= count) && nowMs() < deadline) {
        pollfd pfd = {watch, POLLIN, 0};
        if (poll(&pfd, 1, int(deadline - nowMs())) > 0) {
            // Takes the pending events off the queue; left there, they would make the next poll
            // return at once.
            char events[4096];
            (void)!read(watch, events, sizeof events);
        }
    }
    close(watch);
    return seen;
}

}  // namespace

int occurrences(const std::string& text, const std::string& needle) {
    int n = 0;
    // Occurrences do not overlap: "aa" is found twice in "aaaa", at 0 and 2. The needle must not
    // be empty, as the search moves on by its length.
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) n++;
    return n;
}

AtctlChild::AtctlChild(const std::vector<std::string>& args, const std::string& root) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    std::vector<const char*> argv = {ATCTL_PATH};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    m_pid = fork();
    if (m_pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        setenv("KORAL_ROOT", root.c_str(), 1);
        // The default results history beside the root, not in the home of
        // whoever runs the tests.
        setenv("XDG_STATE_HOME", (root + "/../state").c_str(), 1);
        execv(ATCTL_PATH, const_cast<char* const*>(argv.data()));
        // Reached when execv fails. _exit skips the exit handlers and buffered output that the
        // child copied from the test process.
        _exit(127);
    }
    // The parent's copy of the write end must go, or the reader would not see the end of the
    // output after atctl has ended.
    close(fds[1]);
    m_fd = fds[0];
    m_reader = std::thread([this] {
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(m_fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            std::lock_guard<std::mutex> guard(m_lock);
            if (n <= 0) {
                m_ended = true;
                m_changed.notify_all();
                return;
            }
            m_output.append(buffer, size_t(n));
            m_changed.notify_all();
        }
    });
}

// The kill comes before the join, since the reader returns when the pipe's writers are gone, and
// the descriptor is closed last because the reader uses it until then.
AtctlChild::~AtctlChild() {
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_reader.joinable()) m_reader.join();
    if (m_fd >= 0) close(m_fd);
}

bool AtctlChild::waitForOutput(const std::string& needle, int count, int timeoutMs) {
    std::unique_lock<std::mutex> guard(m_lock);
    // The end of the output also ends the wait, so an atctl that died early fails at once and not
    // after the whole time-out. The count is therefore checked again afterwards.
    const bool seen = m_changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] {
        return occurrences(m_output, needle) >= count || m_ended;
    }) && occurrences(m_output, needle) >= count;
    if (!seen) ADD_FAILURE() << "no \"" << needle << "\" x" << count << " from atctl:\n" << m_output;
    return seen;
}

void AtctlChild::signal(int number) { kill(m_pid, number); }

int AtctlChild::wait(int timeoutMs) {
    {
        std::unique_lock<std::mutex> guard(m_lock);
        // Waits for the end of the output, not of the process, so output() is complete once this
        // has succeeded.
        if (!m_changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return m_ended; })) return -1000;
    }
    int status = 0;
    if (waitpid(m_pid, &status, 0) != m_pid) return -1000;
    // The process is reaped and its id may be used again, so the destructor must not signal it.
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

std::string AtctlChild::output() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_output;
}

void AtctlWorld::TearDown() {
    stopAgent();
    mTv.reset();
    mWorld.reset();
}

void AtctlWorld::startAgent(const std::string& scenario) {
    mTv = std::make_unique<TvSim>(*mWorld, scenario);
    ASSERT_TRUE(mTv->started());
    std::filesystem::create_directories(root() + "/proc");
    std::filesystem::create_directories(root() + "/Customer");
    std::ofstream(root() + "/proc/cmdline") << "console=ttyS0 autotest=true\n";
    // Emptied at each start, so the wait below cannot be met by the start line of an earlier
    // agent, and opened before the fork, so the file is there to be watched.
    const int console = open(consolePath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_LE(0, console);
    mAgent = fork();
    if (mAgent == 0) {
        dup2(console, STDOUT_FILENO);
        dup2(console, STDERR_FILENO);
        setenv("KORAL_ROOT", root().c_str(), 1);
        execl(ATAGENT_PATH, ATAGENT_PATH, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(console);
    ASSERT_TRUE(waitForConsole("######auto test loop start##########"));
}

void AtctlWorld::stopAgent() {
    // A second call does nothing, so a test may stop the agent itself before TearDown does.
    if (mAgent <= 0) return;
    kill(mAgent, SIGTERM);
    while (waitpid(mAgent, nullptr, 0) < 0 && errno == EINTR) {}
    mAgent = -1;
}

std::string AtctlWorld::writeFile(const std::string& name, const std::string& text) const {
    const std::string path = dir() + "/" + name;
    std::ofstream(path) << text;
    return path;
}

std::string AtctlWorld::readFile(const std::string& path) const { return fileText(path); }

std::unique_ptr<AtctlChild> AtctlWorld::startAtctl(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--wait", "10"};
    all.insert(all.end(), args.begin(), args.end());
    return std::make_unique<AtctlChild>(all, root());
}

int AtctlWorld::atctl(const std::vector<std::string>& args, std::string* output) {
    auto child = startAtctl(args);
    const int status = child->wait();
    *output = child->output();
    return status;
}

bool AtctlWorld::waitForConsole(const std::string& needle, int count, int timeoutMs) {
    const bool seen = waitForText(consolePath(), needle, count, timeoutMs);
    if (!seen) ADD_FAILURE() << "no \"" << needle << "\" x" << count << " on the console:\n" << fileText(consolePath());
    return seen;
}

}  // namespace koral::test
