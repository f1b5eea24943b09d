// commonTA: sessions and the AV buffer lock with its state.
#include "SimTest.h"

using rawmbx::exchange;

namespace {

using CommonTA = SimTest;

TEST_F(CommonTA, LocksAndUnlocksTheAVBuffers)
{
    const int common = cls("commonTA");
    struct Step {
        std::uint8_t command;
        std::uint8_t status;
        bool lockedAfter;
    } steps[] = {
        {1, 1, false},   // open
        {13, 1, true},   // lock
        {13, 1, true},   // lock again: still locked, no error
        {14, 1, false},  // unlock
        {14, 1, false},  // unlock again
        {6, 0, false},   // unknown command
        {2, 1, false},   // close
    };
    EXPECT_FALSE(sim.stats().avLocked);
    for (const Step &s : steps) {
        auto r = exchange(common, s.command, 0, 0);
        ASSERT_EQ(r.rc, 0);
        EXPECT_EQ(r.status, s.status) << int(s.command);
        EXPECT_EQ(sim.stats().avLocked, s.lockedAfter) << int(s.command);
    }
}

TEST_F(CommonTA, ScriptedStatusLeavesTheStateAlone)
{
    sim.setAnswer(withStatus("commonTA", 13, 0));
    EXPECT_EQ(exchange(cls("commonTA"), 13, 0, 0).status, 0);
    EXPECT_FALSE(sim.stats().avLocked);
}

}  // namespace
