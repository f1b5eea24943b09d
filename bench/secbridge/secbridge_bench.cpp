// TEEC_InvokeCommand round trips (no operation, 4 KiB temporary input) and the raw round
// trip of one 24-byte mailbox message, all in one run against one private simulator.
#include <benchmark/benchmark.h>

#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "securefixture/SecureSim.h"
#include "hwdrv.h"
#include "secbridge.h"

namespace {

constexpr uint8_t kEchoCommand = 0x20;
uint32_t g_session = 0;
uint8_t g_class = 0;

void invokeNoOperation(benchmark::State &state)
{
    for (auto _ : state) {
        if (TEEC_InvokeCommand(g_session, kEchoCommand, nullptr) != 1)
            state.SkipWithError("invoke failed");
    }
}
BENCHMARK(invokeNoOperation);

void invokeTemporaryInput4K(benchmark::State &state)
{
    std::vector<uint8_t> in(4096, 0x3C);
    TeecOperation op{};
    op.stSrc = {reinterpret_cast<uintptr_t>(in.data()), static_cast<uint32_t>(in.size()), E_TEEC_TEMP_MEM_INPUT};
    for (auto _ : state) {
        if (TEEC_InvokeCommand(g_session, kEchoCommand, &op) != 1)
            state.SkipWithError("invoke failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4096);
}
BENCHMARK(invokeTemporaryInput4K);

// The transport alone: one request and its reply, no lock, no session table, no copies.
void rawMailboxRoundTrip(benchmark::State &state)
{
    TeecSession *rec = _get_slot_addr(g_session);
    TeecMbxMsg msg;
    for (auto _ : state) {
        _fill_msg(&msg, kEchoCommand, rec, nullptr);
        if (HwApi_MBX_SendMsg(&msg) != 0 || HwApi_MBX_RecvMsg(g_class, &msg, 60000, 2) != 0)
            state.SkipWithError("mailbox failed");
    }
}
BENCHMARK(rawMailboxRoundTrip);

}  // namespace

int main(int argc, char **argv)
{
    // The session table and the lock have fixed keys: keep them private to this run.
    if (unshare(CLONE_NEWIPC) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWIPC) != 0) {
        perror("unshare");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    auto sim = std::make_unique<securefixture::SecureSim>();
    snprintf(TeecMmapIniArray[0], sizeof(TeecMmapIniArray[0]), "%s", sim->mmapPath().c_str());
    if (TEEC_Initialize() != 1 || TEEC_OpenSession(&g_session, securefixture::kTestTA) != 1) {
        fprintf(stderr, "secbridge_bench: no session with the simulator\n");
        return 1;
    }
    g_class = _get_slot_addr(g_session)->ClassID;
    if (HwApi_MBX_RegisterMSG(g_class, 10) != 0 && HwApi_MBX_RegisterMSG(g_class, 10) != 4) {
        fprintf(stderr, "secbridge_bench: cannot register the class\n");
        return 1;
    }
    fflush(stdout);
    benchmark::RunSpecifiedBenchmarks();
    HwDrv_MBX_UnRegisterMSG(g_class, 10);
    TEEC_CloseSession(g_session);
    TEEC_Finalize();
    benchmark::Shutdown();
    return 0;
}
