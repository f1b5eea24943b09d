// What a lane costs the serving process: its resident memory before, with
// 64 lanes open and after they have closed, against a raw socket pair with a
// thread blocked on it (the least a lane could cost); and what the service
// and binderd keep once the callers have gone and the pool has had time to
// give its idle threads back (memory, descriptors, pool threads).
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

constexpr int kLanes = 64;
constexpr int kCallsEach = 5;

// One "<field>: <n> kB" line of /proc/<pid>/status.
long statusKiB(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.compare(0, field.size(), field) == 0 && line[field.size()] == ':') {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return -1;
}

long rssKiB(pid_t pid) { return statusKiB(pid, "VmRSS"); }

int descriptors(pid_t pid) {
    std::error_code ec;
    int n = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        n++;
    }
    return n;
}

// The threads of `pid` whose name starts with `prefix`.
int threadsNamed(pid_t pid, const std::string& prefix) {
    int n = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name.compare(0, prefix.size(), prefix) == 0) n++;
    }
    return n;
}

int laneThreads(pid_t pid) { return threadsNamed(pid, "BinderLane_"); }
int poolThreads(pid_t pid) { return threadsNamed(pid, "Binder_"); }

// Polls until `count(pid)` is `expected`, for `seconds` at most.
bool awaitCount(int (*count)(pid_t), pid_t pid, int expected, int seconds) {
    for (int i = 0; i < seconds * 1000 && count(pid) != expected; i++) usleep(1000);
    return count(pid) == expected;
}

// Resident memory is also the library code that the busy spell touched the
// first time; the anonymous part is what the process holds of its own.
struct Footprint {
    long rss;
    long anon;
    int fds;
    int pool;
    int driverFds;
};

Footprint footprint(pid_t service, pid_t driver) {
    return Footprint{rssKiB(service), statusKiB(service, "RssAnon"), descriptors(service), poolThreads(service), descriptors(driver)};
}

// A process with `kLanes` socket pairs, a thread blocked on each; it reports
// its memory before the pairs and with them.
void rawPairs(long* before, long* after) {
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
            threads.emplace_back([fd = pair[0]] {
                char buf[64];
                recv(fd, buf, sizeof buf, 0);
            });
        }
        write(ready[1], "a", 1);
        read(go[0], &c, 1);
        _exit(0);
    }
    char c;
    read(ready[0], &c, 1);
    *before = rssKiB(child);
    write(go[1], "g", 1);
    read(ready[0], &c, 1);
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
    const pid_t service = koral::test::forkChild([&] {
        ProcessState::self()->setThreadPoolMaxThreadCount(kLanes);
        return koral::bench::serveEchoService(ready[1]);
    });
    char c = 0;
    if (read(ready[0], &c, 1) != 1 || c != 'r') return 1;
    const sp<IBinder> echo = defaultServiceManager()->checkService(String16(koral::bench::EchoService::kName));
    if (echo == nullptr) return 1;
    const Footprint start = footprint(service, world.driverPid());
    const long before = start.rss;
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
            done.wait(60000);
        });
    }
    for (int i = 0; i < kLanes; i++) read(warmed[0], &c, 1);
    const bool open = awaitCount(laneThreads, service, kLanes, 10);
    const long withLanes = rssKiB(service);
    for (int i = 0; i < kLanes; i++) done.signal();
    for (std::thread& t : callers) t.join();
    const bool closed = awaitCount(laneThreads, service, 0, 10);
    const long after = rssKiB(service);
    const bool shrunk = awaitCount(poolThreads, service, start.pool, 10);
    const Footprint end = footprint(service, world.driverPid());
    long rawBefore = 0, rawAfter = 0;
    rawPairs(&rawBefore, &rawAfter);
    printf("service resident memory: %ld KiB before, %ld KiB with %d lanes%s, %ld KiB after they closed%s\n", before,
           withLanes, kLanes, open ? "" : " (not all open)", after, closed ? "" : " (not all closed)");
    printf("a lane: %.1f KiB; a raw socket pair with a blocked thread: %.1f KiB (target: a lane at most twice that)\n",
           double(withLanes - before) / kLanes, double(rawAfter - rawBefore) / kLanes);
    printf("after the callers and an idle pool%s: service %ld KiB resident (%+.1f %%), %ld KiB anonymous (%ld before, "
           "%+.1f %%), %d descriptors (%d before), %d pool threads (%d before); binderd %d descriptors (%d before) "
           "(target: within 10 %%)\n",
           shrunk ? "" : " (pool not back to its start)", end.rss, 100.0 * double(end.rss - start.rss) / double(start.rss),
           end.anon, start.anon, 100.0 * double(end.anon - start.anon) / double(start.anon), end.fds, start.fds, end.pool, start.pool, end.driverFds, start.driverFds);
    kill(service, SIGKILL);
    koral::test::waitChild(service);
    return 0;
}
