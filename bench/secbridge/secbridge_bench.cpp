// TEEC_InvokeCommand round trips (no operation, 4 KiB temporary input), the raw round trip
// of one 24-byte mailbox message through the chip driver, the same frame written straight
// on a socket to the simulator, and the floor under them all: the ping-pong of that frame
// with an echo process. All in one run against one private simulator.
#include <benchmark/benchmark.h>

#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "securefixture/SecureSim.h"
#include "hwdrv.h"
#include "secbridge.h"
#include "securesim/Wire.h"

namespace {

constexpr uint8_t kEchoCommand = 0x20;
uint32_t g_session = 0;
uint8_t g_class = 0;
std::string g_mbxPath;

constexpr std::size_t kFrameSize = 1 + HWDRV_MBX_MSG_SIZE;

// One frame out and one back on `fd`; false when either falls short.
bool pingPong(int fd, const uint8_t *frame, uint8_t *reply)
{
    return send(fd, frame, kFrameSize, MSG_NOSIGNAL) == ssize_t(kFrameSize) &&
           recv(fd, reply, kFrameSize, 0) == ssize_t(kFrameSize);
}

// A mailbox frame holding the echo request of the bench's session.
void fillFrame(uint8_t *frame)
{
    TeecMbxMsg msg;
    _fill_msg(&msg, kEchoCommand, _get_slot_addr(g_session), nullptr);
    frame[0] = static_cast<uint8_t>(securesim::FrameKind::Message);
    std::memcpy(frame + 1, &msg, sizeof msg);
}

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

// The simulator and the socket without the chip driver: a frame written straight on a link.
void simulatorSocketRoundTrip(benchmark::State &state)
{
    int fd = securesim::connectMailbox(g_mbxPath);
    uint8_t frame[kFrameSize];
    uint8_t reply[kFrameSize];
    fillFrame(frame);
    for (auto _ : state) {
        if (fd < 0 || !pingPong(fd, frame, reply))
            state.SkipWithError("socket exchange failed");
    }
    if (fd >= 0)
        close(fd);
}
BENCHMARK(simulatorSocketRoundTrip);

// The floor: the same frame to an echo process and back over a socket pair.
void socketPingPong(benchmark::State &state)
{
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) {
        state.SkipWithError("socketpair failed");
        return;
    }
    pid_t echo = fork();
    if (echo == 0) {
        close(pair[0]);
        uint8_t frame[kFrameSize];
        ssize_t n;
        while ((n = recv(pair[1], frame, sizeof frame, 0)) > 0 && send(pair[1], frame, n, MSG_NOSIGNAL) == n) {
        }
        _exit(0);
    }
    close(pair[1]);
    uint8_t frame[kFrameSize];
    uint8_t reply[kFrameSize];
    fillFrame(frame);
    for (auto _ : state) {
        if (echo < 0 || !pingPong(pair[0], frame, reply))
            state.SkipWithError("ping-pong failed");
    }
    close(pair[0]);
    if (echo > 0)
        waitpid(echo, nullptr, 0);
}
BENCHMARK(socketPingPong);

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
    g_mbxPath = sim->mbxPath();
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
