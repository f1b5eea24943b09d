// What a lane costs the serving process: its resident memory before, with
// 64 lanes open and after they have closed, against a raw socket pair with a
// thread blocked on it (the least a lane could cost).
//
//     binder_lane_memory
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <binder/IServiceManager.h>
#include <binder/Parcel.h>
#include <binder/ProcessState.h>

#include "BinderWorld.h"
#include "EchoService.h"

namespace {

using namespace android;

// Sets the service's thread limit, the number of callers and the number of raw pairs alike, so the
// per-lane figures divide by the same count.
constexpr int kLanes = 64;
constexpr int kCallsEach = 5;

long rssKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        // Skips the six characters of the label; stol passes over the blanks and stops before the
        // unit.
        if (line.compare(0, 6, "VmRSS:") == 0) return std::stol(line.substr(6));
    }
    return -1;
}

int laneThreads(pid_t pid) {
    int n = 0;
    std::error_code ec;
    // With ec, a process that is already gone gives an empty listing and a count of 0 instead of
    // an exception.
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name.compare(0, 11, "BinderLane_") == 0) n++;
    }
    return n;
}

// Polls until `pid` has `expected` lane threads, for ten seconds at most.
bool awaitLaneThreads(pid_t pid, int expected) {
    for (int i = 0; i < 10000 && laneThreads(pid) != expected; i++) usleep(1000);
    return laneThreads(pid) == expected;
}

// A process with `kLanes` socket pairs, a thread blocked on each; it reports
// its memory before the pairs and with them.
void rawPairs(long* before, long* after) {
    // Two pipes keep the steps in order: the child reports "b", the parent reads its memory and
    // answers "g", the child builds the pairs and reports "a", and the parent reads again. On an
    // early return the results keep the values the caller gave them.
    int ready[2], go[2];
    if (pipe(ready) != 0 || pipe(go) != 0) return;
    const pid_t child = fork();
    if (child == 0) {
        char c;
        write(ready[1], "b", 1);
        read(go[0], &c, 1);
        std::vector<std::thread> threads;
        for (int i = 0; i < kLanes; i++) {
            int pair[2];
            if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, pair) != 0) _exit(1);
            // pair[1] stays open in the child, unused; closing it would end recv at once and the
            // thread with it.
            threads.emplace_back([fd = pair[0]] {
                char buf[64];
                recv(fd, buf, sizeof buf, 0);
            });
        }
        write(ready[1], "a", 1);
        // Nothing more is sent, so this holds the child and its threads in place until the parent
        // kills it.
        read(go[0], &c, 1);
        _exit(0);
    }
    char c;
    read(ready[0], &c, 1);
    *before = rssKiB(child);
    write(go[1], "g", 1);
    read(ready[0], &c, 1);
    // "a" says that the threads were created, not that they have reached recv; the pause gives
    // them time to block.
    usleep(100000);
    *after = rssKiB(child);
    kill(child, SIGKILL);
    koral::test::waitChild(child);
}

}  // namespace

int main() {
    koral::test::BinderWorld world;
    int ready[2];
    if (pipe(ready) != 0) return 1;
    // Forked before this process makes its first binder call, as a fork carries over only the
    // calling thread.
    const pid_t service = koral::test::forkChild([&] {
        ProcessState::self()->setThreadPoolMaxThreadCount(kLanes);
        return koral::bench::serveEchoService(ready[1]);
    });
    char c = 0;
    if (read(ready[0], &c, 1) != 1 || c != 'r') return 1;
    const sp<IBinder> echo = defaultServiceManager()->checkService(String16(koral::bench::EchoService::kName));
    if (echo == nullptr) return 1;
    // Taken after the lookup but before the first echo call, so the growth measured includes
    // whatever the calls themselves leave in the service.
    const long before = rssKiB(service);
    koral::test::ProcessLatch done;
    std::vector<std::thread> callers;
    int warmed[2];
    if (pipe(warmed) != 0) return 1;
    for (int i = 0; i < kLanes; i++) {
        callers.emplace_back([&] {
            for (int call = 0; call < kCallsEach; call++) {
                Parcel data, reply;
                echo->transact(koral::bench::EchoService::ECHO, data, &reply);
                usleep(1000);
            }
            write(warmed[1], "w", 1);
            // Keeps the calling thread alive after its calls, so that its lane can be counted and
            // measured while open.
            done.wait(60000);
        });
    }
    // One byte per caller, so this passes once all 64 have made their calls.
    for (int i = 0; i < kLanes; i++) read(warmed[0], &c, 1);
    const bool open = awaitLaneThreads(service, kLanes);
    const long withLanes = rssKiB(service);
    // One signal for each waiting caller; the joins below then make sure that the threads have
    // ended before the lanes are expected to close.
    for (int i = 0; i < kLanes; i++) done.signal();
    for (std::thread& t : callers) t.join();
    // A timeout doesn't stop the run: the figures are still printed, marked as incomplete.
    const bool closed = awaitLaneThreads(service, 0);
    const long after = rssKiB(service);
    long rawBefore = 0, rawAfter = 0;
    rawPairs(&rawBefore, &rawAfter);
    printf("service resident memory: %ld KiB before, %ld KiB with %d lanes%s, %ld KiB after they closed%s\n", before,
           withLanes, kLanes, open ? "" : " (not all open)", after, closed ? "" : " (not all closed)");
    // Growth shared out over the lanes: 6400 KiB more with 64 lanes is 100.0 KiB each. The cast
    // comes before the division to keep the fraction.
    printf("a lane: %.1f KiB; a raw socket pair with a blocked thread: %.1f KiB (target: a lane at most twice that)\n",
           double(withLanes - before) / kLanes, double(rawAfter - rawBefore) / kLanes);
    kill(service, SIGKILL);
    koral::test::waitChild(service);
    return 0;
}
