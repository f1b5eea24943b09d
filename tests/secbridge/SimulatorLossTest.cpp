// The simulator dies while a command waits for its reply.
#include <gtest/gtest.h>

#include <sys/sem.h>

#include "ChildProcess.h"
#include "pvlock.h"
#include "secbridge.h"

namespace {

using securefixture::Answer;
using securefixture::kCommonTA;
using securefixture::SecureSim;

// Locking and unlocking the AV buffers: commands whose classes survive a restart.
constexpr int kCommand = 13;
constexpr int kUnlock = 14;
constexpr int kEndWithinMs = 10000;

// Looks up to 1000 times, 2 ms apart, so it gives up after about two seconds.
bool awaitInFlight(SecureSim &sim)
{
    for (int i = 0; i < 1000; i++) {
        if (sim.stats().inFlight > 0)
            return true;
        usleep(2000);
    }
    return false;
}

TEST(SimulatorLoss, CommandFailsReleasesTheLockAndOthersCarryOnAfterRestart)
{
    SecureSim sim;
    ASSERT_EQ(sbproc::run(sim, [] {
        uint32_t n = 0;
        return TEEC_OpenSession(&n, kCommonTA) == 1 ? 0 : 1;
    }), 0);
    Answer never;
    never.command = kCommand;
    never.noAnswer = true;
    sim.setAnswer(never);

    pid_t caller = sbproc::spawn(sim, [] {
        int r = TEEC_InvokeCommand(1, kCommand, nullptr);
        if (r != 0)
            return 1;
        // A value of 1 means the semaphore is free again: the failed command gave it back itself,
        // before its process ended.
        return semctl(SemID, 0, GETVAL) == 1 ? 0 : 2;
    });
    // Killed any earlier, the simulator might be gone before the command was sent, and the wait
    // for a reply would not be tested.
    ASSERT_TRUE(awaitInFlight(sim));
    sim.kill();
    EXPECT_EQ(sbproc::joinWithin(caller, kEndWithinMs), 0) << "-1: still waiting for a reply that cannot come";

    sim.restart();
    // Session 1 is still in the shared table, so the new process uses it without opening it again.
    EXPECT_EQ(sbproc::joinWithin(sbproc::spawn(sim, [] { return TEEC_InvokeCommand(1, kUnlock, nullptr) == 1 ? 0 : 1; }),
                                 kEndWithinMs),
              0);
}

}  // namespace
