// Several processes using the library at once, and one that dies holding the lock.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "pvlock.h"
#include "secbridge.h"

namespace {

using securefixture::kTestTA;
using securefixture::SecureSim;

constexpr int kProcesses = 4;
constexpr int kRounds = 25;

// Open, echo a text only this process and round produce, close.
int oneRound(int round)
{
    uint32_t n = 0;
    if (TEEC_OpenSession(&n, kTestTA) != 1)
        return 1;
    std::string in = "pid " + std::to_string(getpid()) + " round " + std::to_string(round);
    // The 16 spare bytes let a longer reply show up as a wrong length instead of being cut to the
    // expected one.
    std::vector<char> out(in.size() + 16, 0);
    TeecOperation op{};
    op.stSrc = {reinterpret_cast<uintptr_t>(in.data()), static_cast<uint32_t>(in.size()), E_TEEC_TEMP_MEM_INPUT};
    op.stDest = {reinterpret_cast<uintptr_t>(out.data()), static_cast<uint32_t>(out.size()), E_TEEC_TEMP_MEM_OUTPUT};
    int r = TEEC_InvokeCommand(n, 0x21, &op);
    bool own = r == 1 && op.stDest.u32Len == in.size() && std::memcmp(out.data(), in.data(), in.size()) == 0;
    // Closed before the echo is judged, so a wrong echo leaves no slot taken and code 3 wins over
    // 2.
    if (TEEC_CloseSession(n) != 1)
        return 3;
    return own ? 0 : 2;
}

TEST(Concurrency, ProcessesNeverOverlapAndSeeOnlyTheirOwnResults)
{
    SecureSim sim;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; p++) {
        children.push_back(sbproc::spawn(sim, [] {
            for (int i = 0; i < kRounds; i++) {
                if (int rc = oneRound(i))
                    return rc;
            }
            return 0;
        }));
    }
    for (pid_t c : children)
        EXPECT_EQ(sbproc::join(c), 0);
    auto stats = sim.stats();
    EXPECT_EQ(stats.overlaps, 0u);
    // Each round sends three requests, an open, an echo and a close: 4 * 25 * 3 = 300.
    EXPECT_EQ(stats.requests, uint64_t(kProcesses * kRounds * 3));
    EXPECT_EQ(sbproc::Table().used(), 0);
}

TEST(Concurrency, ProcessKilledHoldingTheLockDoesNotBlockOthers)
{
    SecureSim sim;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t holder = sbproc::spawn(sim, [&] {
        // The lock is taken before the byte is written, so the parent's read returns only once the
        // child holds it and the kill cannot come too early.
        if (semaphore_p(SemID) != 0)
            return 1;
        if (write(ready[1], "x", 1) != 1)
            return 2;
        pause();
        return 0;
    });
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    kill(holder, SIGKILL);
    EXPECT_EQ(sbproc::join(holder), 128 + SIGKILL);
    close(ready[0]);
    close(ready[1]);
    // A full round in a fresh process needs the same lock, so it would hang here if the dead
    // holder still had it.
    EXPECT_EQ(sbproc::run(sim, [] { return oneRound(0); }), 0);
}

}  // namespace
