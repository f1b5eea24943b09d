// The call rate of 1 to 16 caller threads, in one process and in four (N
// processes for fewer than four threads), against as many raw SOCK_SEQPACKET
// ping-pong pairs called from the same processes and threads. Every thread
// warms up first, so that the binder threads call on their lanes, then counts
// its calls. Each repetition runs the layouts in a shuffled order, a binder
// sample and its raw yardstick back to back in a random order, so that both
// see the same load; the ratio is the median of these pairs' ratios.
//
//     binder_scale_bench [--repetitions=N] [--pool-max=N]
//
// --pool-max sets the echo service's pool maximum, and so the lanes it
// serves: 17 by default, so that 16 callers, also in one process, get a lane
// each as 16 raw pairs have an echo thread each (one calling process takes
// all but one of a service's places); the runtime's default of 15 leaves the
// 16th caller, or the 15th and 16th of one process, to call through binderd.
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

#include "BinderWorld.h"
#include "CallerGroup.h"
#include "EchoService.h"
#include "Placement.h"

namespace {

using koral::bench::CallerGroup;
using Clock = std::chrono::steady_clock;

constexpr int kCallers[] = {1, 2, 4, 8, 16};
constexpr int kMostProcesses = 4;
// Long enough for every thread to have its lane, also where the lanes of
// the sample before are still ending.
constexpr uint32_t kWarmUpMs = 100;
constexpr uint32_t kSampleMs = 300;
constexpr int kPoolMaximumForAll = 17;

struct Layout {
    int callers;
    int processes;
    std::string key() const { return std::to_string(callers) + "/" + std::to_string(processes); }
};

std::vector<Layout> allLayouts() {
    std::vector<Layout> layouts;
    for (int n : kCallers) {
        layouts.push_back(Layout{n, 1});
        if (n > 1) layouts.push_back(Layout{n, std::min(n, kMostProcesses)});
    }
    return layouts;
}

struct World {
    pid_t driver;
    pid_t echo;
    std::map<std::string, std::unique_ptr<CallerGroup>> groups;  // by layout
};

// What one sample gives: calls per second, binderd's share of one core, the
// machine's CPU time per call, and the echo service's lanes after the warm-up.
struct Sample {
    double rate = -1;
    double driverShare = 0;
    double cpuPerCall = 0;
    int lanes = 0;
};

int lanesOf(pid_t service) {
    return koral::test::countThreads(service, [](const std::string& name) { return name.rfind("BinderLane", 0) == 0; });
}

Sample sample(const World& w, CallerGroup& group, CallerGroup::Target target) {
    Sample s;
    if (!group.start(CallerGroup::Order{kWarmUpMs, kSampleMs, target})) return s;
    std::this_thread::sleep_for(std::chrono::milliseconds(kWarmUpMs));
    const auto start = Clock::now();
    const double driver0 = koral::bench::processCpuSeconds(w.driver);
    const double machine0 = koral::bench::machineBusySeconds();
    s.lanes = lanesOf(w.echo);
    const int64_t calls = group.collect();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    s.driverShare = (koral::bench::processCpuSeconds(w.driver) - driver0) / seconds;
    if (calls <= 0) return s;
    // Every thread counts over its own sample of kSampleMs.
    s.rate = double(calls) * 1000 / kSampleMs;
    s.cpuPerCall = (koral::bench::machineBusySeconds() - machine0) / double(calls);
    return s;
}

// Each layout's figures over the repetitions, by name.
using Results = std::map<std::string, std::map<std::string, std::vector<double>>>;

bool runLayout(const World& w, const Layout& l, std::mt19937& random, Results* results) {
    CallerGroup& group = *w.groups.at(l.key());
    Sample binder, raw;
    const bool binderFirst = random() % 2 == 0;
    for (int i = 0; i < 2; i++) {
        if (binderFirst == (i == 0)) {
            binder = sample(w, group, CallerGroup::Target::ECHO);
        } else {
            raw = sample(w, group, CallerGroup::Target::RAW);
        }
    }
    if (binder.rate < 0 || raw.rate < 0) return false;
    auto& r = (*results)[l.key()];
    r["binder"].push_back(binder.rate);
    r["raw"].push_back(raw.rate);
    r["ratio"].push_back(binder.rate / raw.rate);
    r["share"].push_back(binder.driverShare);
    r["lanes"].push_back(binder.lanes);
    r["binderCpu"].push_back(binder.cpuPerCall);
    r["rawCpu"].push_back(raw.cpuPerCall);
    return true;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t mid = v.size() / 2;
    return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

void printTable(Results& results) {
    printf("%7s %9s %5s %12s %12s %6s %8s %11s %11s\n", "callers", "processes", "lanes", "binder/s", "raw/s", "ratio",
           "binderd", "binder CPU", "raw CPU");
    for (const Layout& l : allLayouts()) {
        auto& r = results[l.key()];
        printf("%7d %9d %5.0f %12.0f %12.0f %6.2f %6.0f %% %8.1f µs %8.1f µs\n", l.callers, l.processes,
               median(r["lanes"]), median(r["binder"]), median(r["raw"]), median(r["ratio"]), median(r["share"]) * 100,
               median(r["binderCpu"]) * 1e6, median(r["rawCpu"]) * 1e6);
    }
    const double goal = median(results[Layout{16, kMostProcesses}.key()]["ratio"]);
    printf("16 callers in %d processes / 16 raw pairs: %.2f (target: at least 0.95)%s\n", kMostProcesses, goal,
           goal >= 0.95 ? "" : "  (missed)");
}

int measure(const World& w, int reps, int poolMaximum) {
    Results results;
    std::vector<Layout> layouts = allLayouts();
    std::mt19937 random(std::random_device{}());
    for (int r = 0; r < reps; r++) {
        std::shuffle(layouts.begin(), layouts.end(), random);
        for (const Layout& l : layouts) {
            if (!runLayout(w, l, random, &results)) {
                fprintf(stderr, "binder_scale_bench: a sample failed (%d callers in %d processes)\n", l.callers,
                        l.processes);
                return 1;
            }
        }
    }
    printf("medians of %d interleaved repetitions, %ld cores; a sample is %u ms of calls after %u ms to warm up;\n"
           "echo service pool maximum %d; CPU is the machine's per call, binderd's share of one core\n",
           reps, sysconf(_SC_NPROCESSORS_ONLN), kSampleMs, kWarmUpMs, poolMaximum);
    printTable(results);
    return 0;
}

bool parseArgs(int argc, char** argv, int* reps, int* poolMaximum) {
    for (int i = 1; i < argc; i++) {
        if (strncmp(argv[i], "--repetitions=", 14) == 0) {
            *reps = atoi(argv[i] + 14);
        } else if (strncmp(argv[i], "--pool-max=", 11) == 0) {
            *poolMaximum = atoi(argv[i] + 11);
        } else if (strncmp(argv[i], "--benchmark_", 12) != 0) {
            return false;
        }
    }
    return *reps > 0 && *poolMaximum >= 0;
}

// Every process is forked before any binder thread of this one could start.
bool startGroups(World* w) {
    for (const Layout& l : allLayouts()) {
        auto group = std::make_unique<CallerGroup>(l.processes, l.callers / l.processes, true);
        if (!group->started()) return false;
        w->groups[l.key()] = std::move(group);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int reps = 5, poolMaximum = kPoolMaximumForAll;
    if (!parseArgs(argc, argv, &reps, &poolMaximum)) {
        fprintf(stderr, "usage: binder_scale_bench [--repetitions=N] [--pool-max=N]\n");
        return 2;
    }
    std::unique_ptr<koral::test::BinderWorld> world;
    try {
        world = std::make_unique<koral::test::BinderWorld>();
    } catch (const std::exception& e) {
        fprintf(stderr, "binder_scale_bench: no private binder world: %s\n", e.what());
        return 1;
    }
    const pid_t echo = koral::bench::startEchoService(poolMaximum);
    if (echo < 0) {
        fprintf(stderr, "binder_scale_bench: the echo service did not start\n");
        return 1;
    }
    int rc = 1;
    {
        World w{world->driverPid(), echo, {}};
        if (startGroups(&w)) {
            rc = measure(w, reps, poolMaximum);
        } else {
            fprintf(stderr, "binder_scale_bench: the callers did not start\n");
        }
    }
    kill(echo, SIGKILL);
    koral::test::waitChild(echo);
    return rc;
}
