// Floods binderd as a careless or hostile program of the user would, and
// prints what the driver holds before, during and after each: its memory
// (VmRSS), its descriptors and, where it matters, its CPU time. A figure
// that grows again shows a bound that went missing.
//
//   binder_flood [BINDERD SERVICEMANAGER]
//
// Without arguments it measures the programs of its own build.
#include <signal.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FloodPeer.h"
#include "FloodWorld.h"

using namespace android::ipc;
using namespace koral::bench;

namespace {

constexpr uint32_t kOneWay = FLAG_ONEWAY | FLAG_NEED_ACK;
constexpr int kDriverFiles = 1024;  // the usual soft limit, so that every build meets the same one

std::string gBinderd = BINDERD_PATH;
std::string gServiceManager = SERVICEMANAGER_PATH;

void print(const char* stage, const DriverFigures& f) {
    printf("  %-7s binderd rss %7.1f MiB, %5d descriptors, cpu %6.2f s\n", stage, f.rssKiB / 1024.0, f.fds,
           f.cpuSeconds);
}

// One flood in a world of its own: the figures before it, while its
// connections still stand (`during`), and once they are gone.
void flood(const char* name, bool withRegistry, const std::function<void(FloodWorld&)>& body) {
    printf("%s\n", name);
    fflush(stdout);
    auto world = std::make_unique<FloodWorld>(gBinderd, gServiceManager, withRegistry, kDriverFiles);
    if (!world->ok()) return;
    print("before", world->figures());
    body(*world);
    // Whatever the flood left open is closed now; a process that greets after it shows the driver got through it.
    FloodProcess settle(world->socketPath());
    settle.addThread();
    print("after", world->figures());
}

// 2000 one-way calls of 128 KiB to a receiver that never finishes the first.
void oneWayToABusyReceiver(FloodWorld& w) {
    FloodProcess receiver(w.socketPath());
    receiver.becomeContextManager();
    FloodProcess sender(w.socketPath());
    sender.addThread();
    int accepted = 0, refused = 0;
    for (int i = 0; i < 2000; i++) {
        if (!sender.threads[0]->send(makeHeader(TRANSACTION, 0, kOneWay, 1), kMaxPayload)) break;
        (sender.threads[0]->next().type == TRANSACTION_COMPLETE ? accepted : refused)++;
    }
    print("during", w.figures());
    printf("  calls accepted %d, refused %d\n", accepted, refused);
}

// 20 thread connections of one process call and never read their replies of 120 KiB.
void unreadReplies(FloodWorld& w) {
    constexpr int kThreads = 20, kRounds = 300;
    FloodProcess receiver(w.socketPath());
    receiver.becomeContextManager();
    FloodConnection& serving = *receiver.threads[0];
    serving.setTimeout(1);  // a call that does not come was not taken: its caller was dropped
    FloodProcess caller(w.socketPath());
    for (int i = 0; i < kThreads; i++) caller.addThread();
    std::vector<bool> dropped(kThreads, false);
    long replies = 0, peakKiB = 0;
    for (int round = 0; round < kRounds; round++) {
        peakKiB = std::max(peakKiB, w.figures().rssKiB);
        for (int i = 0; i < kThreads; i++) {
            if (dropped[i] || !caller.threads[i]->send(makeHeader(TRANSACTION, 0, 0, 1))) {
                dropped[i] = true;
                continue;
            }
            const MsgHeader in = serving.next();
            if (in.type != INCOMING) {
                dropped[i] = true;
                continue;
            }
            serving.send(makeHeader(REPLY, 0, FLAG_NEED_ACK, 0, in.id), 120 * 1024);
            serving.next();  // the driver has handed the reply on
            replies++;
        }
    }
    print("during", w.figures());
    int lost = 0;
    for (bool d : dropped) lost += d ? 1 : 0;
    printf("  replies handed to the driver %ld (%.0f MiB), connections dropped %d of %d, binderd's peak %.1f MiB\n",
           replies, replies * 120.0 / 1024.0, lost, kThreads, peakKiB / 1024.0);
}

// One process opens 1000 thread connections.
void threadConnections(FloodWorld& w) {
    FloodProcess p(w.socketPath());
    int joined = 0;
    for (int i = 0; i < 1000; i++) joined += p.addThread() ? 1 : 0;
    print("during", w.figures());
    printf("  thread connections taken %d of 1000\n", joined);
}

// More connections than the driver has descriptors, none of which greets; then one newcomer that does.
void descriptors(FloodWorld& w) {
    std::vector<std::unique_ptr<FloodConnection>> peers;
    for (int i = 0; i < kDriverFiles + 100; i++) peers.push_back(std::make_unique<FloodConnection>(w.socketPath()));
    const double cpuBefore = w.figures().cpuSeconds;
    sleep(1);
    const DriverFigures during = w.figures();
    print("during", during);
    const auto start = std::chrono::steady_clock::now();
    FloodConnection newcomer(w.socketPath());
    newcomer.send(makeHeader(HELLO_PROCESS, kProtocolVersion));
    const uint32_t answer = newcomer.next().type;
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    printf("  connections opened %zu; cpu while out of descriptors %.2f s in 1 s; a newcomer %s after %.2f s\n",
           peers.size(), during.cpuSeconds - cpuBefore, answer == ACK ? "greeted" : "got no greeting", waited);
}

// One thread pipelines 100 000 pings to the registry; a bystander pings it meanwhile.
void registryLookups(FloodWorld& w) {
    FloodProcess flooder(w.socketPath());
    flooder.addThread();
    int sent = 0;
    while (sent < 100000 && flooder.threads[0]->send(makeHeader(TRANSACTION, 0, 0, 0x5f504e47))) sent++;
    FloodProcess bystander(w.socketPath());
    bystander.addThread();
    const auto start = std::chrono::steady_clock::now();
    bystander.threads[0]->send(makeHeader(TRANSACTION, 0, 0, 0x5f504e47));
    const bool answered = bystander.threads[0]->next().type == REPLY_DELIVERED;
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    print("during", w.figures());
    printf("  lookups sent %d; the bystander's %s after %.3f s\n", sent, answered ? "answered" : "not answered",
           waited);
}

// 300 processes greet, call the registry and are killed.
void killedProcesses(FloodWorld& w) {
    std::vector<pid_t> pids;
    for (int i = 0; i < 300; i++) {
        int ready[2];
        if (pipe(ready) != 0) break;
        const pid_t pid = fork();
        if (pid == 0) {
            FloodProcess p(w.socketPath());
            p.addThread();
            p.threads[0]->send(makeHeader(TRANSACTION, 0, 0, 0x5f504e47));
            p.threads[0]->next();
            if (write(ready[1], "r", 1) != 1) _exit(1);
            pause();
            _exit(0);
        }
        char c;
        if (pid > 0 && read(ready[0], &c, 1) == 1) pids.push_back(pid);
        close(ready[0]);
        close(ready[1]);
    }
    print("during", w.figures());
    for (pid_t pid : pids) kill(pid, SIGKILL);
    for (pid_t pid : pids) waitpid(pid, nullptr, 0);
    printf("  processes killed %zu\n", pids.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3) {
        gBinderd = argv[1];
        gServiceManager = argv[2];
    } else if (argc != 1) {
        fprintf(stderr, "usage: binder_flood [BINDERD SERVICEMANAGER]\n");
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    printf("binderd: %s\n", gBinderd.c_str());
    flood("one-way calls to a busy receiver (2000 of 128 KiB)", false, oneWayToABusyReceiver);
    flood("replies never read (20 connections of one process)", false, unreadReplies);
    flood("thread connections of one process (1000)", false, threadConnections);
    flood("connections beyond the driver's descriptors (limit 1024)", false, descriptors);
    flood("lookups pipelined on one thread (100 000)", true, registryLookups);
    flood("processes killed after a call (300)", true, killedProcesses);
    return 0;
}
