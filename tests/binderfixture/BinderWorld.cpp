#include "BinderWorld.h"

#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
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

void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

BinderWorld::BinderWorld(Start what) {
    char tmpl[] = "/tmp/binderworld-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) throw std::runtime_error("mkdtemp failed");
    mDir = tmpl;
    mSocket = mDir + "/binder";
    setenv("BINDER_SOCKET", mSocket.c_str(), 1);
    mDriver = startAndWait(BINDERD_PATH, "--socket");
    if (what == Start::DriverAndRegistry) startServiceManager();
}

void BinderWorld::startServiceManager() { mServiceManager = startAndWait(SERVICEMANAGER_PATH, ""); }

BinderWorld::~BinderWorld() {
    stop(mServiceManager);
    stop(mDriver);
    removeTree(mDir);
}

// Starts a daemon and waits until it says it is serving.
pid_t BinderWorld::startAndWait(const std::string& program, const std::string& extraArg) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string ready = std::to_string(fds[1]);
        if (extraArg.empty()) {
            execl(program.c_str(), program.c_str(), "--ready-fd", ready.c_str(), (char*)nullptr);
        } else {
            execl(program.c_str(), program.c_str(), extraArg.c_str(), mSocket.c_str(), "--ready-fd", ready.c_str(),
                  (char*)nullptr);
        }
        _exit(127);
    }
    close(fds[1]);
    char buf[8];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    close(fds[0]);
    if (pid < 0 || n <= 0) throw std::runtime_error("could not start " + program);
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

int waitChild(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1000;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? -WTERMSIG(status) : -1000;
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

char ProcessLatch::wait() {
    // Our own write end stays open, so a reader would never see the end:
    // the caller relies on the writer's byte.
    char c = 0;
    while (read(mFds[0], &c, 1) < 0 && errno == EINTR) {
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

}  // namespace koral::test
