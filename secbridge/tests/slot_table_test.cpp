// The slot allocator over the session table.
#include "test_support.h"

#include <cstring>

namespace {

using sbtest::LibraryTest;
using sbtest::Stdout;

class SlotTable : public LibraryTest {};

TEST_F(SlotTable, ClaimTakesLowestFreeSlotAndCarriesItsNumber)
{
    TeecSession rec;
    // A pattern that is neither zero nor a valid number, so the values checked below must have
    // been written by the claim.
    std::memset(&rec, 0xAB, sizeof(rec));
    ASSERT_EQ(_AddSlot2Shm(&rec), &rec);
    EXPECT_EQ(rec.SessionID, 1);
    EXPECT_EQ(rec.ClassID, 0) << "the rest comes from the (empty) slot";
    EXPECT_EQ(slots()[0].u8Index, 1);
    EXPECT_EQ(slots()[0].stTeecSsn.SessionID, 1);
    // The record starts 4 bytes into the slot, so number 1 is stored as 1 at byte 5 and 0 at byte
    // 6.
    EXPECT_EQ(gSharedMemory[4 + 1], 1) << "SessionID is little-endian at byte 1 of the record";
    EXPECT_EQ(gSharedMemory[4 + 2], 0);
}

TEST_F(SlotTable, EleventhClaimFailsAndLeavesTableUnchanged)
{
    TeecSession recs[10];
    // The claims stay in the shared table even though the local records are plain copies, so ten
    // of them leave no slot free.
    for (int k = 0; k < 10; k++)
        ASSERT_NE(_AddSlot2Shm(&recs[k]), nullptr);
    uint8_t before[360];
    std::memcpy(before, gSharedMemory, sizeof(before));
    teecDbgLevel = 1;
    TeecSession extra;
    Stdout out;
    EXPECT_EQ(_AddSlot2Shm(&extra), nullptr);
    EXPECT_NE(out.take().find("SESSION ID is over size\n"), std::string::npos);
    EXPECT_EQ(std::memcmp(before, gSharedMemory, sizeof(before)), 0);

    // Frees a slot in the middle of a full table: the next claim gets 4, not a number after 10.
    ASSERT_EQ(_ReleaseSlotFromShm(4), 1);
    TeecSession again;
    ASSERT_NE(_AddSlot2Shm(&again), nullptr);
    EXPECT_EQ(again.SessionID, 4) << "after one release the lowest free slot is taken";
}

TEST_F(SlotTable, PublishCopiesClassNameAndMagicButNotHandle)
{
    // This is a private copy of the slot. Changes to it stay out of the shared table until
    // _get_slot_number publishes them, and it must be handed to _release_session_slot at the end.
    TeecSession *rec = _get_free_session_slot();
    ASSERT_NE(rec, nullptr);
    rec->ClassID = 0x33;
    std::memset(rec->ta_name, 'n', sizeof(rec->ta_name));   // 16 characters, no terminator
    _set_magicID(rec);
    rec->u32MbxHandle = 0x1234;
    // A marker in the shared slot: it would turn into 'n' if publishing copied all 16 bytes of the
    // name.
    slots()[0].stTeecSsn.ta_name[15] = 'Z';
    EXPECT_EQ(_get_slot_number(rec), 1);
    const TeecSession &s = slots()[0].stTeecSsn;
    EXPECT_EQ(s.ClassID, 0x33);
    EXPECT_EQ(std::string(s.ta_name, 15), std::string(15, 'n'));
    EXPECT_EQ(s.ta_name[15], 'Z') << "the 16th byte stays as it was";
    EXPECT_EQ(std::memcmp(s.MagicID, "KORAL", 6), 0);
    // The handle 0x1234 stays in the private record, and the shared slot keeps its zero.
    EXPECT_EQ(s.u32MbxHandle, 0u);
    _release_session_slot(rec);
}

TEST_F(SlotTable, PublishWithoutMatchingSlotFails)
{
    TeecSession rec{};
    // The table is empty, so no slot is claimed under number 7 and there is nowhere to publish.
    rec.SessionID = 7;
    teecDbgLevel = 1;
    Stdout out;
    EXPECT_EQ(_get_slot_number(&rec), 0);
    EXPECT_NE(out.take().find("_get_slot_number "), std::string::npos);
}

TEST_F(SlotTable, LookupUsesLowByteReleaseUsesWholeNumber)
{
    TeecSession rec;
    ASSERT_NE(_AddSlot2Shm(&rec), nullptr);
    // 0x101 has low byte 1, so it finds slot 1. 0x100 has low byte 0, which is what free slots
    // carry, and the first of those is the second slot.
    EXPECT_EQ(_get_slot_addr(0x101), &slots()[0].stTeecSsn);
    EXPECT_EQ(_get_slot_addr(0x100), &slots()[1].stTeecSsn) << "low byte 0 matches the first free slot";
    Stdout out;
    // The release compares the full value 257, matches nothing and leaves slot 1 claimed, so a
    // number accepted by the lookup may still be refused here.
    EXPECT_EQ(_ReleaseSlotFromShm(0x101), 0);
    EXPECT_EQ(slots()[0].u8Index, 1);
}

TEST_F(SlotTable, LookupOfMissingNumberReportsBothLines)
{
    // With every slot claimed, no entry is left that number 11 could match.
    for (int k = 0; k < 10; k++) {
        TeecSession rec;
        ASSERT_NE(_AddSlot2Shm(&rec), nullptr);
    }
    teecDbgLevel = 1;
    Stdout out;
    EXPECT_EQ(_get_slot_addr(11), nullptr);
    std::string text = out.take();
    EXPECT_NE(text.find(" \33[0m_get_slot_addr "), std::string::npos) << text;
    EXPECT_NE(text.find("SESSION ID is over size\n"), std::string::npos);
    EXPECT_NE(text.find(" \33[0mfail\n"), std::string::npos);
}

TEST_F(SlotTable, ReleaseZeroesTheRecord)
{
    TeecSession *rec = _get_free_session_slot();
    ASSERT_NE(rec, nullptr);
    _set_magicID(rec);
    _get_slot_number(rec);
    EXPECT_EQ(_ReleaseSlotFromShm(1), 1);
    TeecSessionInfo empty{};
    // The whole slot is compared, index included, so neither the name nor the magic of the old
    // session stays behind for the next claim.
    EXPECT_EQ(std::memcmp(&slots()[0], &empty, sizeof(empty)), 0);
    _release_session_slot(rec);
    // Null is accepted and does nothing that the test could trip over, so error paths may call it
    // without a check.
    _release_session_slot(nullptr);
}

TEST_F(SlotTable, RefusedWhileTableIsDetached)
{
    TeecSession rec;
    ASSERT_NE(_AddSlot2Shm(&rec), nullptr);
    {
        // This capture has its own scope because it must end before the next one starts.
        Stdout out;
        ASSERT_EQ(TEEC_Finalize(), 1);
    }
    // A null check on the pointer therefore cannot tell whether the table is attached.
    EXPECT_NE(gSharedMemory, nullptr) << "the address stays set after detachment";
    teecDbgLevel = 1;
    Stdout out;
    EXPECT_EQ(_AddSlot2Shm(&rec), nullptr);
    EXPECT_EQ(_get_slot_addr(1), nullptr);
    EXPECT_EQ(_get_slot_number(&rec), 0);
    EXPECT_EQ(_ReleaseSlotFromShm(1), 0);
    // Starts non-zero to show that the session number is cleared on this early failure too.
    uint32_t n = 99;
    EXPECT_EQ(TEEC_OpenSession(&n, "commonTA"), 0);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(TEEC_InvokeCommand(1, 5, nullptr), 0);
    EXPECT_NE(out.take().find("session table is not attached"), std::string::npos);
    EXPECT_TRUE(fake::driver().sent.empty());
    Stdout again;
    ASSERT_EQ(_Create_Shm(), 1) << "re-attach for the fixture's tear-down";
}

TEST_F(SlotTable, ShmWrappers)
{
    EXPECT_EQ(_tee_shmget(1234, 0, 0), -1) << "size 0 is refused without asking";
    int id = _tee_shmget(4321, 64, 01000 | 0600);
    ASSERT_GE(id, 0);
    void *addr = _tee_shmat(id, nullptr, 0);
    ASSERT_NE(addr, (void *)-1);
    EXPECT_EQ(_tee_shmdt(addr), 0);
    // The first detach removed the mapping, so the same address is refused the second time.
    EXPECT_EQ(_tee_shmdt(addr), -1);
}

TEST_F(SlotTable, AttachWritesAddressWhateverTheMask)
{
    teecDbgLevel = 0;
    Stdout out;
    ASSERT_EQ(_Create_Shm(), 1);
    char expect[64];
    snprintf(expect, sizeof(expect), "Memory attached at %lx\n", (unsigned long)(uintptr_t)gSharedMemory);
    // Compares the complete output, so with a mask of 0 the address line must be the only thing
    // printed.
    EXPECT_EQ(out.take(), expect);
}

}  // namespace
