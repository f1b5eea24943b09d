/*
 * Starts a child program, learns through a pipe when it serves, and starts it again when it ends.
 * After start() the work is done in event loop callbacks: a signalfd reports the child's end, a
 * timer delays a restart, and the pipe's read end reports readiness. First starts and restarts
 * both go through spawn(), and mChild is -1 while no child runs. Whether a child has ever reported
 * readiness decides if the end of a child leads to a restart or stops the loop.
 */
#include "Supervisor.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/timerfd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace binderd {

namespace {

// A program that ends this soon after its start is started again after a pause, not in a busy loop.
constexpr std::chrono::seconds kShortLife(1);
// Goes into tv_nsec, which must stay below 1,000,000,000; this is half a second.
constexpr long kRestartPauseNs = 500 * 1000 * 1000;

}  // namespace

Supervisor::Supervisor(EventLoop& loop, const std::string& program, const std::string& socketPath, int readyFd)
    : mLoop(loop), mProgram(program), mSocketPath(socketPath), mReadyFd(readyFd) {}

Supervisor::~Supervisor() {
    stopChild();
    for (int fd : {mChildEvents, mRestartTimer, mChildReady}) {
        if (fd >= 0) ::close(fd);
    }
}

bool Supervisor::start() {
    sigset_t child;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    // A signalfd reports signals reliably only while they are blocked. The child inherits this
    // mask, so spawn() clears it there.
    sigprocmask(SIG_BLOCK, &child, nullptr);
    mChildEvents = signalfd(-1, &child, SFD_CLOEXEC | SFD_NONBLOCK);
    mRestartTimer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    if (mChildEvents < 0 || mRestartTimer < 0) {
        fprintf(stderr, "binderd: cannot watch %s: %s\n", mProgram.c_str(), strerror(errno));
        return false;
    }
    mLoop.watchFd(mChildEvents, [this] { onChildEvent(); });
    mLoop.watchFd(mRestartTimer, [this] { onRestartDue(); });
    spawn();
    return true;
}

// Only the child started now may become the context manager, and only on a
// connection accepted after the fork: one that a process with a reused pid
// left behind was accepted before it.
void Supervisor::spawn() {
    if (mChildReady >= 0) closeChildReady();
    mLoop.acceptPending();
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
        fprintf(stderr, "binderd: cannot start %s: %s\n", mProgram.c_str(), strerror(errno));
        return;
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Had binderd ended between fork and prctl, the death signal would not come any more; a
        // changed parent pid shows that.
        if (getppid() != parent) _exit(1);
        // An ignored signal stays ignored across exec, so the default is put back.
        signal(SIGPIPE, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        const int fd = dup(ready[1]);  // without close-on-exec
        const std::string fdText = std::to_string(fd);
        setenv("BINDER_SOCKET", mSocketPath.c_str(), 1);
        execl(mProgram.c_str(), mProgram.c_str(), "--ready-fd", fdText.c_str(), (char*)nullptr);
        fprintf(stderr, "binderd: cannot run %s: %s\n", mProgram.c_str(), strerror(errno));
        _exit(127);
    }
    ::close(ready[1]);
    if (pid < 0) {
        fprintf(stderr, "binderd: cannot start %s: %s\n", mProgram.c_str(), strerror(errno));
        ::close(ready[0]);
        return;
    }
    mChild = pid;
    mStarted = std::chrono::steady_clock::now();
    mLoop.driver().allowContextManager(pid, mLoop.nextConnection());
    mChildReady = ready[0];
    mLoop.watchFd(mChildReady, [this] { onReady(); });
}

void Supervisor::onReady() {
    char buf[16];
    const ssize_t n = read(mChildReady, buf, sizeof buf);
    if (n < 0 && errno == EAGAIN) return;
    closeChildReady();
    // Zero bytes mean that the write end was closed without a report. A restarted child's report
    // is read too, but not passed on.
    if (n <= 0 || mEverReady) return;
    mEverReady = true;
    if (mReadyFd >= 0) {
        if (write(mReadyFd, "ready\n", 6) != 6) fprintf(stderr, "binderd: cannot signal readiness\n");
        ::close(mReadyFd);
        mReadyFd = -1;
    }
}

void Supervisor::closeChildReady() {
    mLoop.unwatchFd(mChildReady);
    ::close(mChildReady);
    mChildReady = -1;
}

void Supervisor::onChildEvent() {
    signalfd_siginfo info;
    // Several ends can merge into one SIGCHLD, so the records are just drained here, and waitpid
    // below is repeated until it finds no more ended children.
    while (read(mChildEvents, &info, sizeof info) == sizeof info) {
    }
    int status;
    for (pid_t pid; (pid = waitpid(-1, &status, WNOHANG)) > 0;) {
        if (pid != mChild) continue;
        mChild = -1;
        mLoop.driver().allowContextManager(0, 0);
        if (!mEverReady) {
            fprintf(stderr, "binderd: %s ended before it served\n", mProgram.c_str());
            return mLoop.stop(ECHILD);
        }
        fprintf(stderr, "binderd: %s ended (%s %d), starting it again\n", mProgram.c_str(),
                WIFSIGNALED(status) ? "signal" : "status", WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
        // A child that ran for 300 ms waits for the timer; one that ran for a full second is
        // started again at once.
        if (std::chrono::steady_clock::now() - mStarted >= kShortLife) {
            spawn();
        } else {
            const itimerspec pause{{0, 0}, {0, kRestartPauseNs}};
            timerfd_settime(mRestartTimer, 0, &pause, nullptr);
        }
    }
}

void Supervisor::onRestartDue() {
    uint64_t expirations;
    if (read(mRestartTimer, &expirations, sizeof expirations) != sizeof expirations) return;
    if (mChild < 0) spawn();
}

void Supervisor::stopChild() {
    // With pid -1, kill would signal every process it may reach, so it must not be called without
    // a child. The wait below blocks until the child has ended.
    if (mChild <= 0) return;
    kill(mChild, SIGTERM);
    int status;
    while (waitpid(mChild, &status, 0) < 0 && errno == EINTR) {
    }
    mChild = -1;
}

}  // namespace binderd
