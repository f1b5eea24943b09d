// What a lane costs the serving process: its resident memory before, with
// the lanes of 64 callers open and after they have closed, against a raw
// socket pair with a thread blocked on it (the least a lane could cost); and
// what the service and binderd keep once the callers have gone and the pool
// has had time to give its idle threads back (memory, descriptors, pool
// threads), after one spell of callers and after a second.
//
// The service's memory is judged against its warm start, once one caller
// with a lane has come and gone: what any first call touches (library code,
// one allocator arena, a thread stack) is no cost of many callers. The cold
// start, before any call, is printed beside it.
//
//     binder_lane_memory [--payload=BYTES]
//
// With --payload every call carries that many bytes each way (at most
// 131072), so that what large calls leave behind shows too.
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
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
// One calling process takes all but one of the service's lanes: the other
// callers call through binderd.
constexpr int kOpenLanes = kLanes - 1;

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
// first time (file pages); the anonymous part is what the process holds of
// its own.
struct Footprint {
    long rss;
    long anon;
    long file;
    int fds;
    int pool;
    int driverFds;
};

Footprint footprint(pid_t service, pid_t driver) {
    return Footprint{rssKiB(service),      statusKiB(service, "RssAnon"), statusKiB(service, "RssFile"),
                     descriptors(service), poolThreads(service),          descriptors(driver)};
}

// The service's footprint once it is quiet: no lane thread, its pool back
// at `pool` threads (false if not within 10 s) and its memory the same over
// 100 ms, as a thread that has just started or ended still moves it.
bool settled(pid_t service, pid_t driver, int pool, Footprint* out) {
    const bool quiet = awaitCount(laneThreads, service, 0, 10) && awaitCount(poolThreads, service, pool, 10);
    long last = rssKiB(service);
    for (int i = 0; i < 50; i++) {
        usleep(100000);
        const long now = rssKiB(service);
        if (now == last) break;
        last = now;
    }
    *out = footprint(service, driver);
    return quiet;
}

// `callers` threads call the service until each has a lane (the second
// plain call opens one), hold them until all are open and the pool threads
// the spell started have ended, and then end, which ends their lanes.
// Returns the service's resident memory with the lanes open; `open` says
// whether they all opened.
long spell(const sp<IBinder>& echo, pid_t service, int callers, int pool, size_t payload, bool* open) {
    koral::test::ProcessLatch done;
    int warmed[2];
    if (pipe(warmed) != 0) return -1;
    std::vector<std::thread> threads;
    for (int i = 0; i < callers; i++) {
        threads.emplace_back([&] {
            for (int call = 0; call < kCallsEach; call++) {
                Parcel data, reply;
                data.writeInplace(payload);
                echo->transact(koral::bench::EchoService::ECHO, data, &reply);
                usleep(1000);
            }
            write(warmed[1], "w", 1);
            done.wait(60000);
        });
    }
    char c;
    for (int i = 0; i < callers; i++) read(warmed[0], &c, 1);
    *open = awaitCount(laneThreads, service, std::min(callers, kOpenLanes), 10) &&
            awaitCount(poolThreads, service, pool, 10);
    const long withLanes = rssKiB(service);
    for (int i = 0; i < callers; i++) done.signal();
    for (std::thread& t : threads) t.join();
    close(warmed[0]);
    close(warmed[1]);
    return withLanes;
}

double percent(long now, long base) { return 100.0 * double(now - base) / double(base); }

void printStart(const char* name, const Footprint& f) {
    printf("%s start: service %ld KiB resident (%ld anonymous, %ld file), %d descriptors, %d pool threads; "
           "binderd %d descriptors\n",
           name, f.rss, f.anon, f.file, f.fds, f.pool, f.driverFds);
}

void printAfter(const char* when, bool quiet, const Footprint& f, const Footprint& warm, const Footprint& cold) {
    printf("after %s%s: service %ld KiB resident (%+.1f %% of the warm start, %+.1f %% of the cold), %ld KiB "
           "anonymous (%+ld), %ld KiB file (%+ld), %d descriptors, %d pool threads; binderd %d descriptors "
           "(target: within 10 %% of the warm start)\n",
           when, quiet ? "" : " (pool not back to its start)", f.rss, percent(f.rss, warm.rss),
           percent(f.rss, cold.rss), f.anon, f.anon - warm.anon, f.file, f.file - warm.file, f.fds, f.pool,
           f.driverFds);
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

// The payload of --payload, 0 without; -1 for a bad argument.
long parsePayload(int argc, char** argv) {
    if (argc == 1) return 0;
    char* end = nullptr;
    const long payload = argc == 2 && strncmp(argv[1], "--payload=", 10) == 0 ? strtol(argv[1] + 10, &end, 10) : -1;
    if (end == nullptr || *end != '\0' || payload < 0 || payload > 131072) {
        fprintf(stderr, "usage: binder_lane_memory [--payload=BYTES], at most 131072\n");
        return -1;
    }
    return payload;
}

int main(int argc, char** argv) {
    const long parsed = parsePayload(argc, argv);
    if (parsed < 0) return 2;
    const size_t payload = size_t(parsed);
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
    const pid_t driver = world.driverPid();
    Footprint cold, warm, first, second;
    settled(service, driver, 1, &cold);
    bool open = false, openAgain = false;
    spell(echo, service, 1, cold.pool, payload, &openAgain);
    settled(service, driver, cold.pool, &warm);
    const long withLanes = spell(echo, service, kLanes, cold.pool, payload, &open);
    if (withLanes < 0) return 1;
    const bool closed = awaitCount(laneThreads, service, 0, 10);
    const long after = rssKiB(service);
    const bool quietFirst = settled(service, driver, cold.pool, &first);
    spell(echo, service, kLanes, cold.pool, payload, &openAgain);
    const bool quietSecond = settled(service, driver, cold.pool, &second);
    long rawBefore = 0, rawAfter = 0;
    rawPairs(&rawBefore, &rawAfter);
    printf("service resident memory: %ld KiB at the cold start, %ld KiB with %d lanes%s, %ld KiB after they "
           "closed%s\n",
           cold.rss, withLanes, kOpenLanes, open ? "" : " (not all open)", after, closed ? "" : " (not all closed)");
    printf("a lane: %.1f KiB; a raw socket pair with a blocked thread: %.1f KiB (target: a lane at most twice that)\n",
           double(withLanes - cold.rss) / kOpenLanes, double(rawAfter - rawBefore) / kLanes);
    printStart("cold (before any call)", cold);
    printStart("warm (one caller with a lane came and went)", warm);
    printAfter("64 callers and an idle pool", quietFirst, first, warm, cold);
    printAfter("64 more", quietSecond, second, warm, cold);
    kill(service, SIGKILL);
    koral::test::waitChild(service);
    return 0;
}
