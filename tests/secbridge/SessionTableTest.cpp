// The session table shared by real processes.
#include <gtest/gtest.h>

#include <cstring>

#include "ChildProcess.h"
#include "secbridge.h"

namespace {

using securefixture::kTestTA;
using securefixture::SecureSim;

class SessionTable : public ::testing::Test {
protected:
    SecureSim sim_;
};

TEST_F(SessionTable, OpenedInOneProcessUsedInAnotherClosedInAThird)
{
    ASSERT_EQ(sbproc::run(sim_, [] {
        uint32_t n = 0;
        return TEEC_OpenSession(&n, kTestTA) == 1 && n == 1 ? 0 : 1;
    }), 0);
    EXPECT_EQ(sbproc::Table().used(), 1) << "the session outlives the process that opened it";

    ASSERT_EQ(sbproc::run(sim_, [] {
        uint32_t id = 0;
        if (TEEC_QuerySessionIDByName(kTestTA, &id) != 1 || id != 1)
            return 1;
        // sizeof counts the closing zero, so 21 bytes go out and come back and strcmp finds its
        // end in the reply.
        char in[] = "from another process";
        char out[64] = {0};
        TeecOperation op{};
        op.stSrc = {reinterpret_cast<uintptr_t>(in), sizeof(in), E_TEEC_TEMP_MEM_INPUT};
        op.stDest = {reinterpret_cast<uintptr_t>(out), sizeof(out), E_TEEC_TEMP_MEM_OUTPUT};
        if (TEEC_InvokeCommand(id, 0x20, &op) != 1)
            return 2;
        return op.stDest.u32Len == sizeof(in) && std::strcmp(out, in) == 0 ? 0 : 3;
    }), 0);

    ASSERT_EQ(sbproc::run(sim_, [] { return TEEC_CloseSession(1) == 1 ? 0 : 1; }), 0);
    EXPECT_EQ(sbproc::Table().used(), 0);
    std::vector<uint8_t> commands;
    for (const auto &r : sim_.requests())
        commands.push_back(r.command);
    // One open, the echo and one close: looking the session up by name sent nothing.
    EXPECT_EQ(commands, (std::vector<uint8_t>{1, 0x20, 2}));
}

TEST_F(SessionTable, EleventhOpenFailsUnchangedAndReleaseFreesLowestSlot)
{
    ASSERT_EQ(sbproc::run(sim_, [] {
        for (int i = 0; i < 10; i++) {
            uint32_t n = 0;
            // Numbers are handed out from 1 in slot order, so the ten opens fill the table of 10 *
            // 36 = 360 bytes.
            if (TEEC_OpenSession(&n, kTestTA) != 1 || n != uint32_t(i + 1))
                return 1;
        }
        return 0;
    }), 0);
    ASSERT_EQ(sbproc::run(sim_, [] {
        uint8_t before[360];
        std::memcpy(before, gSharedMemory, sizeof(before));
        // Starts at 7 so that the 0 expected after the refused open must have been written by the
        // call.
        uint32_t n = 7;
        if (TEEC_OpenSession(&n, kTestTA) != 0 || n != 0)
            return 1;
        if (std::memcmp(before, gSharedMemory, sizeof(before)) != 0)
            return 2;
        if (TEEC_CloseSession(4) != 1)
            return 3;
        // Slot 4 is the one free place, so the next open has to get that number.
        return TEEC_OpenSession(&n, kTestTA) == 1 && n == 4 ? 0 : 4;
    }), 0);
    EXPECT_EQ(sbproc::Table().used(), 10);
}

TEST_F(SessionTable, ClaimedButUnpublishedSlotIsRefusedAndLookupsUseTheLowByte)
{
    ASSERT_EQ(sbproc::run(sim_, [] {
        // The slot is claimed in a child that then exits, which leaves it taken in shared memory
        // with no session behind it.
        TeecSession rec;
        return _AddSlot2Shm(&rec) == &rec ? 0 : 1;   // claimed, never published
    }), 0);
    sim_.clearRequests();
    ASSERT_EQ(sbproc::run(sim_, [] {
        if (TEEC_InvokeCommand(1, 5, nullptr) != 0)
            return 1;
        // 0x101 has the low byte 1 and finds the claimed first slot. 0x100 has the low byte 0, the
        // index of a free slot, and finds the second, the first one still free.
        auto *slots = reinterpret_cast<TeecSessionInfo *>(gSharedMemory);
        if (_get_slot_addr(0x101) != &slots[0].stTeecSsn)
            return 2;
        if (_get_slot_addr(0x100) != &slots[1].stTeecSsn)
            return 3;
        // The release is refused too, which is why one slot is still counted as used below.
        return _ReleaseSlotFromShm(0x101) == 0 ? 0 : 4;
    }), 0);
    EXPECT_TRUE(sim_.requests().empty()) << "nothing reaches the secure side";
    EXPECT_EQ(sbproc::Table().used(), 1);
}

}  // namespace
