// Binder round trips against a raw SOCK_SEQPACKET ping-pong of the same
// payload, in three placements of the processes (the scheduler's, one core
// for all, a core each), with payloads of 0, 1 KiB, 16 KiB and 120 KiB; the
// call rate of 16 caller threads in 4 processes against one thread; and
// binderd's CPU while idle. Every case of every repetition runs in one
// shuffled order, so that a case and its yardstick see the same load; each
// figure is the median over the repetitions.
//
//     binder_placement_bench [--repetitions=N]
//
// Other --benchmark_* options (from scripts/bench.sh) are accepted and ignored.
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <binder/IServiceManager.h>
#include <binder/Parcel.h>
#include <binder/ProcessState.h>

#include "BinderWorld.h"
#include "CallerGroup.h"
#include "EchoService.h"
#include "Placement.h"
#include "Protocol.h"
#include "RawPeer.h"

namespace {

using namespace android;
using koral::bench::Placement;
using Clock = std::chrono::steady_clock;

constexpr size_t kPayloads[] = {0, 1024, 16 * 1024, 120 * 1024};
constexpr Placement kPlacements[] = {Placement::SCHEDULER, Placement::ONE_CORE, Placement::CORE_EACH};
constexpr auto kSample = std::chrono::milliseconds(40);
constexpr int kWarmUp = 20;
constexpr uint32_t kThroughputMs = 300;
constexpr int kCallerProcesses = 4;
constexpr int kThreadsEach = 4;

struct World {
    pid_t driver;
    pid_t echo;
    sp<IBinder> echoBinder;
    koral::bench::RawPeer* raw;
    koral::bench::CallerGroup* callers;
};

enum class Kind { BINDER, RAW, ONE_THREAD, MANY_THREADS };

struct Case {
    Kind kind;
    Placement placement;
    size_t payload;
    std::string key() const {
        return std::to_string(int(kind)) + "/" + std::to_string(int(placement)) + "/" + std::to_string(payload);
    }
};

// Seconds per round trip over a sample, after a few to warm up; < 0 on failure.
template <typename RoundTrip>
double timeRoundTrips(RoundTrip roundTrip) {
    for (int i = 0; i < kWarmUp; i++) {
        if (!roundTrip()) return -1;
    }
    const auto start = Clock::now();
    int64_t n = 0;
    do {
        if (!roundTrip()) return -1;
        n++;
    } while (Clock::now() - start < kSample);
    return std::chrono::duration<double>(Clock::now() - start).count() / double(n);
}

double binderRoundTrip(const World& w, size_t payload) {
    const std::vector<uint8_t> block(payload, 0x5A);
    Parcel data, reply;
    if (payload > 0) data.write(block.data(), payload);
    return timeRoundTrips([&] {
        return w.echoBinder->transact(koral::bench::EchoService::ECHO, data, &reply) == NO_ERROR &&
               reply.dataSize() == payload;
    });
}

// The payload behind a header-sized prefix, as a binder message has it.
double rawRoundTrip(const World& w, size_t payload) {
    std::vector<uint8_t> record(sizeof(ipc::MsgHeader) + payload, 0x5A);
    return timeRoundTrips([&] { return w.raw->roundTrip(record.data(), record.size()); });
}

// Calls per second, and binderd's share of one core meanwhile.
double callRate(const World& w, Kind kind, double* driverShare) {
    const double cpu0 = koral::bench::processCpuSeconds(w.driver);
    const auto start = Clock::now();
    const int64_t calls = kind == Kind::ONE_THREAD ? koral::bench::callEchoFor(kThroughputMs)
                                                   : w.callers->run(kThroughputMs);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    *driverShare = (koral::bench::processCpuSeconds(w.driver) - cpu0) / seconds;
    return calls < 0 ? -1 : double(calls) / seconds;
}

bool placeFor(const World& w, const Case& c) {
    if (c.kind == Kind::RAW) return koral::bench::place(c.placement, {0, w.raw->pid()});
    std::vector<pid_t> pids = {0, w.echo, w.driver};
    for (pid_t p : w.callers->pids()) pids.push_back(p);
    return koral::bench::place(c.placement, pids);
}

// One figure per case and repetition: seconds per round trip, or calls per second.
double runCase(const World& w, const Case& c, std::map<std::string, std::vector<double>>& driverShares) {
    if (!placeFor(w, c)) return -1;
    double share = 0;
    switch (c.kind) {
        case Kind::BINDER: return binderRoundTrip(w, c.payload);
        case Kind::RAW: return rawRoundTrip(w, c.payload);
        default: {
            const double rate = callRate(w, c.kind, &share);
            driverShares[c.key()].push_back(share);
            return rate;
        }
    }
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t mid = v.size() / 2;
    return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (Placement p : kPlacements) {
        for (size_t payload : kPayloads) {
            cases.push_back(Case{Kind::BINDER, p, payload});
            cases.push_back(Case{Kind::RAW, p, payload});
        }
    }
    cases.push_back(Case{Kind::ONE_THREAD, Placement::SCHEDULER, 0});
    cases.push_back(Case{Kind::MANY_THREADS, Placement::SCHEDULER, 0});
    return cases;
}

// binderd's share of one core over a second in which nothing calls.
double idleShare(const World& w) {
    const double cpu0 = koral::bench::processCpuSeconds(w.driver);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    return koral::bench::processCpuSeconds(w.driver) - cpu0;
}

void printLatencies(std::map<std::string, std::vector<double>>& figures) {
    printf("%-10s %9s %11s %9s %6s %s\n", "placement", "payload", "binder µs", "raw µs", "ratio", "target");
    for (Placement p : kPlacements) {
        for (size_t payload : kPayloads) {
            const double binder = median(figures[Case{Kind::BINDER, p, payload}.key()]);
            const double raw = median(figures[Case{Kind::RAW, p, payload}.key()]);
            const double target = payload > 16 * 1024 ? 1.5 : 1.3;
            const double ratio = raw > 0 ? binder / raw : 0;
            printf("%-10s %9zu %11.1f %9.1f %6.2f at most %.1f%s\n", koral::bench::placementName(p), payload,
                   binder * 1e6, raw * 1e6, ratio, target, ratio <= target ? "" : "  (missed)");
        }
    }
}

void printThroughput(std::map<std::string, std::vector<double>>& figures,
                     std::map<std::string, std::vector<double>>& shares) {
    const Case one{Kind::ONE_THREAD, Placement::SCHEDULER, 0};
    const Case many{Kind::MANY_THREADS, Placement::SCHEDULER, 0};
    const double single = median(figures[one.key()]);
    const double all = median(figures[many.key()]);
    printf("calls/s, 1 thread: %.0f (binderd at %.0f %% of one core)\n", single, median(shares[one.key()]) * 100);
    printf("calls/s, %d threads in %d processes: %.0f (binderd at %.0f %% of one core)\n",
           kCallerProcesses * kThreadsEach, kCallerProcesses, all, median(shares[many.key()]) * 100);
    printf("%d threads / 1 thread: %.2f (target: at least 8 with 8 or more cores; %ld cores here)\n",
           kCallerProcesses * kThreadsEach, single > 0 ? all / single : 0, sysconf(_SC_NPROCESSORS_ONLN));
}

int parseRepetitions(int argc, char** argv) {
    int reps = 7;
    for (int i = 1; i < argc; i++) {
        if (strncmp(argv[i], "--repetitions=", 14) == 0) {
            reps = atoi(argv[i] + 14);
        } else if (strncmp(argv[i], "--benchmark_", 12) != 0) {
            fprintf(stderr, "usage: binder_placement_bench [--repetitions=N]\n");
            return -1;
        }
    }
    return reps > 0 ? reps : -1;
}

int measure(const World& w, int reps) {
    std::map<std::string, std::vector<double>> figures, shares;
    const double idleBefore = idleShare(w);
    std::vector<Case> cases = allCases();
    std::mt19937 shuffle(std::random_device{}());
    for (int r = 0; r < reps; r++) {
        std::shuffle(cases.begin(), cases.end(), shuffle);
        for (const Case& c : cases) {
            const double figure = runCase(w, c, shares);
            if (figure < 0) {
                fprintf(stderr, "binder_placement_bench: a case failed (kind %d, %s, %zu bytes)\n", int(c.kind),
                        koral::bench::placementName(c.placement), c.payload);
                return 1;
            }
            figures[c.key()].push_back(figure);
        }
    }
    koral::bench::place(Placement::SCHEDULER, {0, w.echo, w.driver});
    const double idleAfter = idleShare(w);
    printf("medians of %d interleaved repetitions, %ld cores\n", reps, sysconf(_SC_NPROCESSORS_ONLN));
    printLatencies(figures);
    printThroughput(figures, shares);
    printf("binderd idle: %.1f %% of one core before the calls, %.1f %% after (target: 0)\n", idleBefore * 100,
           idleAfter * 100);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int reps = parseRepetitions(argc, argv);
    if (reps < 0) return 2;
    std::unique_ptr<koral::test::BinderWorld> world;
    try {
        world = std::make_unique<koral::test::BinderWorld>();
    } catch (const std::exception& e) {
        fprintf(stderr, "binder_placement_bench: no private binder world: %s\n", e.what());
        return 1;
    }
    // Every process is forked before this one starts its binder threads.
    const pid_t echo = koral::bench::startEchoService();
    if (echo < 0) {
        fprintf(stderr, "binder_placement_bench: the echo service did not start\n");
        return 1;
    }
    int rc = 1;
    {
        koral::bench::CallerGroup callers(kCallerProcesses, kThreadsEach);
        koral::bench::RawPeer raw;
        World w{world->driverPid(), echo, defaultServiceManager()->checkService(String16(koral::bench::EchoService::kName)),
                &raw, &callers};
        if (w.echoBinder == nullptr || !callers.started()) {
            fprintf(stderr, "binder_placement_bench: the echo service or its callers are missing\n");
        } else {
            rc = measure(w, reps);
        }
    }
    kill(echo, SIGKILL);
    koral::test::waitChild(echo);
    return rc;
}
