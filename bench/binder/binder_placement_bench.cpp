// Binder round trips against a raw SOCK_SEQPACKET ping-pong of the same
// payload, in three placements of the processes (the scheduler's, one core
// for all, a core each), with payloads of 0, 1 KiB, 16 KiB and 120 KiB; the
// call rate of 16 caller threads in 4 processes against one thread; and
// binderd's CPU while idle. Every case of every repetition runs in one
// shuffled order; a binder sample and its raw yardsticks (the SEQPACKET pair,
// and a SOCK_STREAM pair, the faster for large payloads) run back to back,
// in a random order, so that all see the same load and the same placement,
// and the ratios are the medians of these samples' ratios over the repetitions.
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
// Long enough for the scheduler to settle the processes after a change of placement.
constexpr auto kWarmUp = std::chrono::milliseconds(10);
constexpr uint32_t kThroughputMs = 300;
constexpr int kCallerProcesses = 4;
constexpr int kThreadsEach = 4;

struct World {
    pid_t driver;
    pid_t echo;
    sp<IBinder> echoBinder;
    koral::bench::RawPeer* raw;
    koral::bench::RawPeer* stream;
    koral::bench::CallerGroup* callers;
};

enum class Kind { ROUND_TRIPS, ONE_THREAD, MANY_THREADS };

struct Case {
    Kind kind;
    Placement placement;
    size_t payload;
    std::string key() const {
        return std::to_string(int(kind)) + "/" + std::to_string(int(placement)) + "/" + std::to_string(payload);
    }
};

// Seconds per round trip over a sample, after a while to warm up; < 0 on failure.
template <typename RoundTrip>
double timeRoundTrips(RoundTrip roundTrip) {
    const auto warm = Clock::now();
    do {
        if (!roundTrip()) return -1;
    } while (Clock::now() - warm < kWarmUp);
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
double rawRoundTrip(koral::bench::RawPeer* peer, size_t payload) {
    std::vector<uint8_t> record(sizeof(ipc::MsgHeader) + payload, 0x5A);
    return timeRoundTrips([&] { return peer->roundTrip(record.data(), record.size()); });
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

bool placeBinder(const World& w, Placement p) {
    std::vector<pid_t> pids = {0, w.echo, w.driver};
    for (pid_t pid : w.callers->pids()) pids.push_back(pid);
    return koral::bench::place(p, pids);
}

bool placeRaw(const koral::bench::RawPeer* peer, Placement p) { return koral::bench::place(p, {0, peer->pid()}); }

// What one case gives in one repetition, by name: "binder", "raw" and
// "ratio" in seconds per round trip, or "rate" and "share" of binderd.
using Figures = std::map<std::string, double>;

// A binder sample and its two raw yardsticks, in a random order.
bool roundTrips(const World& w, const Case& c, std::mt19937& random, Figures* out) {
    double binder = -1, raw = -1, stream = -1;
    int order[] = {0, 1, 2};
    std::shuffle(std::begin(order), std::end(order), random);
    for (int which : order) {
        if (which == 0) {
            binder = placeBinder(w, c.placement) ? binderRoundTrip(w, c.payload) : -1;
        } else {
            koral::bench::RawPeer* peer = which == 1 ? w.raw : w.stream;
            (which == 1 ? raw : stream) = placeRaw(peer, c.placement) ? rawRoundTrip(peer, c.payload) : -1;
        }
    }
    if (binder < 0 || raw < 0 || stream < 0) return false;
    *out = Figures{{"binder", binder},
                   {"raw", raw},
                   {"stream", stream},
                   {"ratio", binder / raw},
                   {"faster", binder / std::min(raw, stream)}};
    return true;
}

bool runCase(const World& w, const Case& c, std::mt19937& random, Figures* out) {
    if (c.kind == Kind::ROUND_TRIPS) return roundTrips(w, c, random, out);
    if (!placeBinder(w, c.placement)) return false;
    double share = 0;
    const double rate = callRate(w, c.kind, &share);
    *out = Figures{{"rate", rate}, {"share", share}};
    return rate >= 0;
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
        for (size_t payload : kPayloads) cases.push_back(Case{Kind::ROUND_TRIPS, p, payload});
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

// Each case's figures over the repetitions.
using Results = std::map<std::string, std::map<std::string, std::vector<double>>>;

double medianOf(Results& results, const Case& c, const char* figure) { return median(results[c.key()][figure]); }

// The ratio to the SEQPACKET pair, with its target, and to the faster of the two raw sockets.
void printLatencies(Results& results) {
    printf("%-10s %9s %11s %9s %10s %6s %8s %s\n", "placement", "payload", "binder µs", "raw µs", "stream µs",
           "ratio", "/faster", "target");
    for (Placement p : kPlacements) {
        for (size_t payload : kPayloads) {
            const Case c{Kind::ROUND_TRIPS, p, payload};
            const double target = payload == 0 ? 1.1 : payload > 16 * 1024 ? 1.0 : 1.3;
            const double ratio = medianOf(results, c, "ratio");
            printf("%-10s %9zu %11.1f %9.1f %10.1f %6.2f %8.2f at most %.1f%s\n", koral::bench::placementName(p),
                   payload, medianOf(results, c, "binder") * 1e6, medianOf(results, c, "raw") * 1e6,
                   medianOf(results, c, "stream") * 1e6, ratio, medianOf(results, c, "faster"), target,
                   ratio <= target ? "" : "  (missed)");
        }
    }
}

void printThroughput(Results& results) {
    const Case one{Kind::ONE_THREAD, Placement::SCHEDULER, 0};
    const Case many{Kind::MANY_THREADS, Placement::SCHEDULER, 0};
    const double single = medianOf(results, one, "rate");
    const double all = medianOf(results, many, "rate");
    printf("calls/s, 1 thread: %.0f (binderd at %.0f %% of one core)\n", single, medianOf(results, one, "share") * 100);
    printf("calls/s, %d threads in %d processes: %.0f (binderd at %.0f %% of one core)\n",
           kCallerProcesses * kThreadsEach, kCallerProcesses, all, medianOf(results, many, "share") * 100);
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
    Results results;
    const double idleBefore = idleShare(w);
    std::vector<Case> cases = allCases();
    std::mt19937 random(std::random_device{}());
    for (int r = 0; r < reps; r++) {
        std::shuffle(cases.begin(), cases.end(), random);
        for (const Case& c : cases) {
            Figures figures;
            if (!runCase(w, c, random, &figures)) {
                fprintf(stderr, "binder_placement_bench: a case failed (%s, %zu bytes)\n",
                        koral::bench::placementName(c.placement), c.payload);
                return 1;
            }
            for (const auto& [name, value] : figures) results[c.key()][name].push_back(value);
        }
    }
    placeBinder(w, Placement::SCHEDULER);
    const double idleAfter = idleShare(w);
    printf("medians of %d interleaved repetitions, %ld cores\n", reps, sysconf(_SC_NPROCESSORS_ONLN));
    printLatencies(results);
    printThroughput(results);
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
        koral::bench::RawPeer stream(SOCK_STREAM);
        const sp<IBinder> echoBinder =
            defaultServiceManager()->checkService(String16(koral::bench::EchoService::kName));
        World w{world->driverPid(), echo, echoBinder, &raw, &stream, &callers};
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
