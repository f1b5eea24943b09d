#include "BinderWorld.h"

#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace koral::test {

namespace {

void removeTree(const std::string& dir) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (ec) fprintf(stderr, "BinderWorld: could not remove %s: %s\n", dir.c_str(), ec.message().c_str());
}

constexpr int kStartTimeoutMs = 20000;

// Whether `fd` becomes readable (or ends) within `timeoutMs`.
bool waitReadable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        const int n = poll(&p, 1, left.count() > 0 ? int(left.count()) : 0);
        if (n < 0 && errno == EINTR) continue;
        return n > 0;
    }
}

// One byte from `fd`: 1, or 0 at its end, or -1 after `timeoutMs` or on an error.
int readByte(int fd, int timeoutMs, char* out = nullptr) {
    if (!waitReadable(fd, timeoutMs)) return -1;
    char c;
    ssize_t r;
    while ((r = read(fd, &c, 1)) < 0 && errno == EINTR) {
    }
    if (r == 1 && out != nullptr) *out = c;
    return r < 0 ? -1 : int(r);
}

void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

BinderWorld::BinderWorld(Start what, const std::vector<std::string>& driverOptions) {
    char tmpl[] = "/tmp/binderworld-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) throw std::runtime_error("mkdtemp failed");
    mDir = tmpl;
    startJanitor();
    mSocket = mDir + "/binder";
    setenv("BINDER_SOCKET", mSocket.c_str(), 1);
    std::vector<std::string> driver = {BINDERD_PATH, "--socket", mSocket};
    if (what == Start::DriverAndRegistry) driver.insert(driver.end(), {"--context-manager", SERVICEMANAGER_PATH});
    driver.insert(driver.end(), driverOptions.begin(), driverOptions.end());
    mDriver = startAndWait(driver);
}

void BinderWorld::startServiceManager() { mServiceManager = startAndWait({SERVICEMANAGER_PATH}); }

// binderd's child that runs servicemanager, found by its parent and name.
pid_t BinderWorld::serviceManagerPid() const {
    if (mServiceManager > 0) return mServiceManager;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        FILE* f = fopen((entry.path() / "stat").c_str(), "r");
        if (f == nullptr) continue;
        char comm[64] = "";
        char state = 0;
        int ppid = 0;
        const int n = fscanf(f, "%*d (%63[^)]) %c %d", comm, &state, &ppid);
        fclose(f);
        if (n == 3 && ppid == mDriver && state != 'Z' && strcmp(comm, "servicemanager") == 0) return std::stoi(name);
    }
    return -1;
}

BinderWorld::~BinderWorld() {
    stop(mServiceManager);
    stop(mDriver);
    removeTree(mDir);
    // The directory is gone: the janitor has nothing left to do.
    kill(mJanitor, SIGKILL);
    int status;
    while (waitpid(mJanitor, &status, 0) < 0 && errno == EINTR) {
    }
    close(mJanitorFd);
}

// A test process that is killed runs no destructor. A shell reads a pipe
// whose only writers are this process and the children it forks, and
// removes the directory at its end, whichever way they end. Its output
// goes nowhere, so that nobody waits on its copy of ours.
void BinderWorld::startJanitor() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // `read` is the shell's own, so that killing the shell leaves no reader behind.
    std::string script = "read -r _; exec rm -rf -- \"$0\"";
    char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), script.data(), mDir.data(), nullptr};
    const int rc = posix_spawn(&mJanitor, "/bin/sh", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    if (rc != 0) {
        close(fds[1]);
        removeTree(mDir);
        throw std::runtime_error(std::string("could not start the directory's janitor: ") + strerror(rc));
    }
    mJanitorFd = fds[1];
}

// Starts a daemon and waits until it says it is serving. It gets no other
// descriptor of ours, and ends when this thread does (so when a killed
// test process does), not orphaned.
pid_t BinderWorld::startAndWait(const std::vector<std::string>& argv) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(1);
        const int readyFd = dup(fds[1]);  // without close-on-exec
        std::vector<std::string> args = argv;
        args.insert(args.end(), {"--ready-fd", std::to_string(readyFd)});
        std::vector<char*> cargs;
        for (std::string& a : args) cargs.push_back(a.data());
        cargs.push_back(nullptr);
        execv(cargs[0], cargs.data());
        _exit(127);
    }
    close(fds[1]);
    const bool ready = pid > 0 && readByte(fds[0], kStartTimeoutMs) > 0;
    close(fds[0]);
    if (!ready) {
        stop(pid);
        throw std::runtime_error("could not start " + argv[0]);
    }
    return pid;
}

pid_t forkChild(std::function<int()> fn) {
    fflush(stdout);
    fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int rc = fn();
        fflush(stdout);
        _exit(rc);
    }
    return pid;
}

int waitChild(pid_t pid, int timeoutMs) {
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) return kNoChild;
    const bool ended = waitReadable(pidfd, timeoutMs);
    close(pidfd);
    if (!ended) {
        fixtureFailure("child " + std::to_string(pid) + " did not end within " + std::to_string(timeoutMs) +
                       " ms: killed");
        kill(pid, SIGKILL);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return kNoChild;
    }
    if (!ended) return kChildTimedOut;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? -WTERMSIG(status) : kNoChild;
}

ProcessLatch::ProcessLatch() {
    if (pipe(mFds) != 0) throw std::runtime_error("pipe failed");
}

ProcessLatch::~ProcessLatch() {
    close(mFds[0]);
    close(mFds[1]);
}

void ProcessLatch::signal(char c) {
    if (write(mFds[1], &c, 1) != 1) fprintf(stderr, "ProcessLatch: write failed\n");
}

char ProcessLatch::wait(int timeoutMs) {
    // Our own write end stays open, so a reader would never see the end:
    // a writer that died is noticed by the time-out.
    char c = 0;
    if (readByte(mFds[0], timeoutMs, &c) != 1) {
        fixtureFailure("ProcessLatch: no signal within " + std::to_string(timeoutMs) + " ms");
        return 0;
    }
    return c;
}

struct OutputCapture::Impl {
    int saved = -1;
    int readFd = -1;
    int stopFd = -1;
    std::thread reader;
    std::mutex lock;
    std::condition_variable changed;
    std::string text;

    // Reads until told to stop: forked children may hold the pipe open for longer.
    void read() {
        pollfd fds[2] = {{readFd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        char buf[4096];
        for (;;) {
            if (poll(fds, 2, -1) < 0 && errno != EINTR) return;
            if (fds[0].revents & (POLLIN | POLLHUP)) {
                const ssize_t n = ::read(readFd, buf, sizeof buf);
                if (n <= 0) return;
                std::lock_guard<std::mutex> guard(lock);
                text.append(buf, size_t(n));
                changed.notify_all();
                continue;
            }
            if (fds[1].revents & POLLIN) return;
        }
    }
};

OutputCapture::OutputCapture() : mImpl(new Impl) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    fflush(stdout);
    setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);  // lines reach the capture as they are printed
    mImpl->saved = dup(1);
    dup2(fds[1], 1);
    close(fds[1]);
    mImpl->readFd = fds[0];
    mImpl->stopFd = eventfd(0, EFD_CLOEXEC);
    mImpl->reader = std::thread([impl = mImpl] { impl->read(); });
}

OutputCapture::~OutputCapture() {
    fflush(stdout);
    dup2(mImpl->saved, 1);
    close(mImpl->saved);
    const uint64_t one = 1;
    if (write(mImpl->stopFd, &one, sizeof one) != sizeof one) fprintf(stderr, "OutputCapture: cannot stop\n");
    mImpl->reader.join();
    close(mImpl->stopFd);
    close(mImpl->readFd);
    delete mImpl;
}

static int occurrences(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) n++;
    return n;
}

bool OutputCapture::waitFor(const std::string& needle, int count, int timeoutMs) {
    fflush(stdout);
    std::unique_lock<std::mutex> guard(mImpl->lock);
    return mImpl->changed.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                                   [&] { return occurrences(mImpl->text, needle) >= count; });
}

std::string OutputCapture::text() {
    fflush(stdout);
    std::lock_guard<std::mutex> guard(mImpl->lock);
    return mImpl->text;
}

int countThreads(pid_t pid, const std::function<bool(const std::string&)>& named) {
    int n = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream comm(task.path() / "comm");  // a thread that has just gone leaves nothing to read
        std::string name;
        if (std::getline(comm, name) && named(name)) n++;
    }
    return n;
}

}  // namespace koral::test
