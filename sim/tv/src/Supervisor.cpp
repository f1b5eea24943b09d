/*
 * Runs the parent process: it forks the service processes and then drives everything from the poll
 * loop in run(). Each Group stands for one process and outlives it, with pid -1 while the process
 * is down. Control lines from clients and from the timeline both go through handle(), which
 * answers at once, kills a process, or forwards the line and leaves it to readChannel() to bring
 * back the answer. Deaths arrive through a signalfd and reap(), which sets the time at which
 * restartDue() starts the group again. The loop ends once mResult is no longer negative.
 */
#include "Supervisor.h"

#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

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

// Split gives each service a process of its own; otherwise one process serves all five, and a kill
// or restart of one service affects them all.
Supervisor::Supervisor(Tv& tv, bool split, bool trace, int jsonTrace) : mTv(tv), mTrace(trace), mJsonTrace(jsonTrace) {
    std::vector<std::vector<ServiceId>> served;
    if (split) {
        for (int id = 0; id < kServiceCount; ++id) served.push_back({ServiceId(id)});
    } else {
        served.push_back({kTvManager, kPlayer, kScanManager, kChannelManager, kTimerManager});
    }
    for (const auto& services : served) {
        mGroups.emplace_back();
        mGroups.back().services = services;
    }
}

std::string Supervisor::names(const Group& group) const {
    std::string text;
    for (const ServiceId id : group.services) text += (text.empty() ? "" : ", ") + std::string(serviceName(id));
    return text;
}

Supervisor::Group& Supervisor::groupOf(ServiceId id) {
    for (Group& group : mGroups) {
        if (std::find(group.services.begin(), group.services.end(), id) != group.services.end()) return group;
    }
    return mGroups.front();
}

void Supervisor::start(Group& group) {
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) {
        perror("tvsim: socketpair");
        return;
    }
    // Output still buffered would be copied by fork() and could be printed twice.
    fflush(stdout);
    fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        // The child dies with the simulator, and takes none of its descriptors or signal handling.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Nothing is exec'd, so close-on-exec does not help and the descriptors are closed by
        // hand. A client reads until its socket ends, and a copy left open in the child would keep
        // that end from coming.
        close(mSignalFd);
        for (const pollfd& p : mControl->pollSet()) close(p.fd);
        for (const Group& other : mGroups) {
            if (other.channel >= 0) close(other.channel);
        }
        close(pair[0]);
        const sigset_t set = supervisedSignals();
        sigprocmask(SIG_UNBLOCK, &set, nullptr);
        // The child must not return from here: it would go on in the parent's loop, and its copy
        // of the ControlServer would remove the parent's socket file when destroyed.
        _exit(runWorker(mTv, group.services, mTrace, pair[1], mJsonTrace));
    }
    close(pair[1]);
    group.pid = pid;
    group.restartAtMs = -1;
    group.channel = pair[0];
    if (pid < 0) {
        perror("tvsim: fork");
        close(group.channel);
        group.channel = -1;
    }
}

// What a process leaves behind: its channel, the answers it owed, its clients.
void Supervisor::ended(Group& group) {
    group.pid = -1;
    if (group.channel >= 0) close(group.channel);
    group.channel = -1;
    for (const uint64_t client : group.waiting) {
        mControl->answer(client, "error event: the process of " + names(group) + " ended");
    }
    group.waiting.clear();
    for (const ServiceId id : group.services) mTv.clients.set(id, 0);
}

// False when a service process died without a planned death.
bool Supervisor::reap() {
    int status = 0;
    pid_t pid;
    // Several deaths can merge into one SIGCHLD, so the loop takes every child that has ended.
    while ((pid = waitpid(-1, &status, WNOHANG)) > 0) {
        for (Group& group : mGroups) {
            if (group.pid != pid) continue;
            ended(group);
            printf("tvsim: process of %s ended (%s)\n", names(group).c_str(), howEnded(status).c_str());
            fflush(stdout);
            const int32_t cause = mTv.faults.takeDeathCause(group.services);
            if (cause < 0) return false;
            // The service that caused the death sets the delay for its whole group. With
            // restartAfterMs 500 and the clock at 10000 it is due again at 10500; a negative delay
            // leaves it down.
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
        ended(group);
    }
}

bool Supervisor::forward(uint64_t client, const std::string& line, const ControlResult& r, std::string& answer) {
    Group& group = groupOf(r.service);
    if (group.pid < 0 || group.channel < 0) {
        answer = std::string("error event: ") + serviceKey(r.service) + " is not running";
        return true;
    }
    if (line.size() > kMaxChannelMessage || send(group.channel, line.data(), line.size(), MSG_NOSIGNAL) < 0) {
        answer = std::string("error event: cannot reach the process of ") + serviceKey(r.service);
        return true;
    }
    // The process answers in the order of arrival, so the front of `waiting` is the client that
    // the next answer is for. The timeline's 0 is queued too, or later answers would go to the
    // wrong client.
    group.waiting.push_back(client);
    return false;
}

std::string Supervisor::killNow(const ControlResult& r) {
    Group& group = groupOf(r.service);
    if (group.pid < 0) return std::string("error kill: ") + serviceKey(r.service) + " is not running";
    // Planned before the signal is sent, so that reap() finds the cause and does not take the
    // death for a failure.
    mTv.faults.planKill(r.service);
    printf("tvsim: killing %s\n", names(group).c_str());
    fflush(stdout);
    ::kill(group.pid, SIGKILL);
    return "ok";
}

bool Supervisor::handle(uint64_t client, const std::string& line, std::string& answer) {
    const ControlResult r = applyControl(mTv, line);
    if (r.action == ControlResult::kForward) return forward(client, line, r, answer);
    answer = r.action == ControlResult::kKill ? killNow(r) : r.answer;
    if (r.quit) mResult = 0;
    return true;
}

void Supervisor::runTimeline() {
    for (const size_t i : mTv.timeline.takeDue()) {
        const std::string& line = mTv.scenario.timeline[i].action;
        printf("tvsim: timeline %s\n", line.c_str());
        fflush(stdout);
        std::string answer;
        // For a forwarded action handle() returns false, and its later answer goes to client 0,
        // which does not exist, so only immediate refusals are printed.
        if (handle(0, line, answer) && answer.rfind("error", 0) == 0) {
            printf("tvsim: timeline %s: %s\n", line.c_str(), answer.c_str());
            fflush(stdout);
        }
    }
}

void Supervisor::readChannel(Group& group) {
    char buffer[kMaxChannelMessage];
    const ssize_t n = recv(group.channel, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {  // the process is ending; reap() will tell
        close(group.channel);
        group.channel = -1;
        return;
    }
    // "due" only wakes the loop, which runs the timeline on every pass.
    const std::string message(buffer, size_t(n));
    if (message.rfind("answer ", 0) == 0 && !group.waiting.empty()) {
        mControl->answer(group.waiting.front(), message.substr(7));
        group.waiting.pop_front();
    }
}

int Supervisor::run(ControlServer& control) {
    const sigset_t set = supervisedSignals();
    // Blocked signals stay pending for the signalfd instead of ending the process, so this comes
    // before the descriptor and the first fork.
    sigprocmask(SIG_BLOCK, &set, nullptr);
    mSignalFd = signalfd(-1, &set, SFD_CLOEXEC);
    if (mSignalFd < 0) {
        perror("tvsim: signalfd");
        return 1;
    }
    mControl = &control;
    for (Group& group : mGroups) start(group);
    const ControlServer::Handler handler = [this](uint64_t client, const std::string& line, std::string& answer) {
        return handle(client, line, answer);
    };
    for (;;) {
        runTimeline();
        if (mResult >= 0) break;  // the timeline's quit, or a death it caused
        std::vector<pollfd> fds = control.pollSet();
        const size_t controlCount = fds.size();
        // Each group keeps its slot: poll() skips the descriptor -1 of a process that is down.
        // With 2 clients and 5 groups, controlCount is 3, the channels are at 3 to 7 and the
        // signalfd is at 8.
        for (const Group& group : mGroups) fds.push_back({group.channel, POLLIN, 0});
        fds.push_back({mSignalFd, POLLIN, 0});
        const int timeout = earliest(earliest(nextWakeMs(), control.nextTimeoutMs()), mTv.timeline.nextTimeoutMs());
        if (poll(fds.data(), fds.size(), timeout) < 0) continue;
        // Channels are read before reap(), so an answer sent just before a death can still go out;
        // ended() would replace it with an error.
        for (size_t g = 0; g < mGroups.size(); ++g) {
            if (mGroups[g].channel >= 0 && (fds[controlCount + g].revents & (POLLIN | POLLHUP | POLLERR))) {
                readChannel(mGroups[g]);
            }
        }
        if (fds.back().revents & POLLIN) {
            signalfd_siginfo info;
            if (read(mSignalFd, &info, sizeof info) == sizeof info && info.ssi_signo != SIGCHLD) mResult = 0;
            if (!reap()) mResult = 1;
        }
        fds.resize(controlCount);
        control.serve(fds, handler);
        // Checked after serve(), which has by then tried to send the answer to a quit.
        if (mResult >= 0) break;
        restartDue();
    }
    stopAll();
    close(mSignalFd);
    return mResult;
}

}  // namespace tvsim
