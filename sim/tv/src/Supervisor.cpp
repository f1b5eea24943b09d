#include "Supervisor.h"

#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "ControlCommands.h"
#include "Worker.h"

namespace tvsim {

namespace {

std::string howEnded(int status) {
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "exit " + std::to_string(WEXITSTATUS(status));
}

// The sooner of two poll time-outs (-1: none).
int earliest(int a, int b) {
    if (a < 0) return b;
    return b < 0 ? a : std::min(a, b);
}

sigset_t supervisedSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGCHLD);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

}  // namespace

Supervisor::Supervisor(Tv& tv, bool split, bool trace) : mTv(tv), mTrace(trace) {
    if (split) {
        for (int id = 0; id < kServiceCount; ++id) mGroups.push_back({{ServiceId(id)}});
    } else {
        mGroups.push_back({{kTvManager, kPlayer, kScanManager, kChannelManager, kTimerManager}});
    }
}

std::string Supervisor::names(const Group& group) const {
    std::string text;
    for (const ServiceId id : group.services) text += (text.empty() ? "" : ", ") + std::string(serviceName(id));
    return text;
}

void Supervisor::start(Group& group) {
    fflush(stdout);
    fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        // The child dies with the simulator, and takes none of its descriptors or signal handling.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(mSignalFd);
        for (const pollfd& p : mControl->pollSet()) close(p.fd);
        const sigset_t set = supervisedSignals();
        sigprocmask(SIG_UNBLOCK, &set, nullptr);
        _exit(runWorker(mTv, group.services, mTrace));
    }
    group.pid = pid;
    group.restartAtMs = -1;
    if (pid < 0) perror("tvsim: fork");
}

// False when a service process died without a planned death.
bool Supervisor::reap() {
    int status = 0;
    pid_t pid;
    while ((pid = waitpid(-1, &status, WNOHANG)) > 0) {
        for (Group& group : mGroups) {
            if (group.pid != pid) continue;
            group.pid = -1;
            printf("tvsim: process of %s ended (%s)\n", names(group).c_str(), howEnded(status).c_str());
            fflush(stdout);
            for (const ServiceId id : group.services) mTv.clients.set(id, 0);  // they went with the process
            const int32_t cause = mTv.faults.takeDeathCause(group.services);
            if (cause < 0) return false;
            const int restartAfterMs = mTv.scenario.services[cause].restartAfterMs;
            if (restartAfterMs >= 0) group.restartAtMs = monotonicMs() + restartAfterMs;
        }
    }
    return true;
}

void Supervisor::restartDue() {
    const int64_t now = monotonicMs();
    for (Group& group : mGroups) {
        if (group.pid >= 0 || group.restartAtMs < 0 || group.restartAtMs > now) continue;
        printf("tvsim: restarting %s\n", names(group).c_str());
        start(group);
    }
}

int Supervisor::nextWakeMs() const {
    int64_t next = -1;
    for (const Group& group : mGroups) {
        if (group.pid < 0 && group.restartAtMs >= 0 && (next < 0 || group.restartAtMs < next)) {
            next = group.restartAtMs;
        }
    }
    return next < 0 ? -1 : int(std::max<int64_t>(0, next - monotonicMs()));
}

void Supervisor::stopAll() {
    for (Group& group : mGroups) {
        if (group.pid > 0) kill(group.pid, SIGKILL);
    }
    for (Group& group : mGroups) {
        if (group.pid > 0) waitpid(group.pid, nullptr, 0);
        group.pid = -1;
    }
}

int Supervisor::run(ControlServer& control) {
    const sigset_t set = supervisedSignals();
    sigprocmask(SIG_BLOCK, &set, nullptr);
    const int signalFd = signalfd(-1, &set, SFD_CLOEXEC);
    if (signalFd < 0) {
        perror("tvsim: signalfd");
        return 1;
    }
    mSignalFd = signalFd;
    mControl = &control;
    for (Group& group : mGroups) start(group);
    int result = -1;
    const ControlServer::Handler handle = [&](uint64_t, const std::string& line, std::string& answer) {
        const ControlResult r = applyControl(mTv, line);
        answer = r.answer;
        if (r.quit) result = 0;
        return true;
    };
    while (result < 0) {
        std::vector<pollfd> fds = control.pollSet();
        fds.push_back({signalFd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), earliest(nextWakeMs(), control.nextTimeoutMs())) < 0) continue;
        if (fds.back().revents & POLLIN) {
            signalfd_siginfo info;
            if (read(signalFd, &info, sizeof info) == sizeof info && info.ssi_signo != SIGCHLD) result = 0;
            if (!reap()) result = 1;
        }
        fds.pop_back();
        control.serve(fds, handle);
        restartDue();
    }
    stopAll();
    close(signalFd);
    return result;
}

}  // namespace tvsim
