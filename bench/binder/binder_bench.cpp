// Round trips of a synchronous transaction between two processes through
// binderd (empty, and a 1 KiB echo), beside a raw SOCK_SEQPACKET ping-pong
// between two processes with records of the size the driver carries, and
// the call rate of 4 client threads sharing one service. All in one run,
// against a private driver and service registry.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <binder/IBinder.h>
#include <binder/IServiceManager.h>
#include <binder/Parcel.h>
#include <binder/ProcessState.h>

#include "BinderWorld.h"
#include "EchoService.h"
#include "Protocol.h"
#include "RatioReporter.h"
#include "RawPeer.h"

namespace {

using namespace android;
using koral::bench::EchoService;

sp<IBinder> g_echo;
koral::bench::RawPeer* g_raw = nullptr;

constexpr int64_t kKiB = 1024;
// What one hop carries: the driver's header before the payload.
constexpr size_t kHeaderBytes = sizeof(ipc::MsgHeader);

void binderRoundTrip(benchmark::State& state) {
    const size_t len = size_t(state.range(0));
    const std::vector<uint8_t> block(len, 0x5A);
    Parcel data, reply;
    if (len > 0) data.write(block.data(), len);
    for (auto _ : state) {
        if (g_echo->transact(EchoService::ECHO, data, &reply) != NO_ERROR || reply.dataSize() != len) {
            state.SkipWithError("echo failed");
            break;
        }
    }
    if (len > 0) state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(binderRoundTrip)->Arg(0)->Arg(kKiB);

// The same payload behind a header-sized prefix, as a binder message has it.
void rawPingPong(benchmark::State& state) {
    const size_t len = kHeaderBytes + size_t(state.range(0));
    std::vector<uint8_t> record(len, 0x5A);
    for (auto _ : state) {
        if (!g_raw->roundTrip(record.data(), len)) {
            state.SkipWithError("raw round trip failed");
            break;
        }
    }
    if (state.range(0) > 0) state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
    state.SetLabel(std::to_string(len) + "-byte records");
}
BENCHMARK(rawPingPong)->Arg(0)->Arg(kKiB);

// Each thread has its own connection to the driver; the service's pool grows to match.
void binderThroughput(benchmark::State& state) {
    Parcel data, reply;
    for (auto _ : state) {
        if (g_echo->transact(EchoService::ECHO, data, &reply) != NO_ERROR) {
            state.SkipWithError("call failed");
            break;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(binderThroughput)->Threads(4)->UseRealTime();

void printRatios(const koral::bench::RatioReporter& reporter) {
    for (const char* payload : {"0", "1024"}) {
        const double binder = reporter.secondsPerIteration(std::string("binderRoundTrip/") + payload);
        const double raw = reporter.secondsPerIteration(std::string("rawPingPong/") + payload);
        if (binder == 0 || raw == 0) continue;
        printf("binder round trip / raw ping-pong, %s-byte payload: %.2f%s\n", payload, binder / raw,
               payload[0] == '0' ? " (target: at most 2.50)" : "");
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Every process is forked before this one starts its binder threads.
    std::unique_ptr<koral::test::BinderWorld> world;
    try {
        world = std::make_unique<koral::test::BinderWorld>();
    } catch (const std::exception& e) {
        fprintf(stderr, "binder_bench: no private binder world: %s\n", e.what());
        return 1;
    }
    const pid_t service = koral::bench::startEchoService();
    if (service < 0) {
        fprintf(stderr, "binder_bench: the echo service did not start\n");
        return 1;
    }
    int rc = 0;
    {
        koral::bench::RawPeer raw;
        g_raw = &raw;
        g_echo = defaultServiceManager()->checkService(String16(EchoService::kName));
        if (g_echo == nullptr) {
            fprintf(stderr, "binder_bench: %s is not registered\n", EchoService::kName);
            rc = 1;
        } else {
            koral::bench::RatioReporter reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            printRatios(reporter);
        }
        g_echo.clear();
        g_raw = nullptr;
    }
    kill(service, SIGKILL);
    koral::test::waitChild(service);
    benchmark::Shutdown();
    return rc;
}
