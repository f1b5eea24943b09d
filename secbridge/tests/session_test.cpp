// Opening, closing and finding sessions in one process.
#include "test_support.h"

#include <cstring>

namespace {

using sbtest::LibraryTest;
using sbtest::Stdout;

// Lets a test fail one chosen command while the rest of the exchange succeeds, and then read the
// order in which commands were sent.
class Session : public LibraryTest {
protected:
    // The secure side answers command `cmd` with `status`, everything else with 1.
    void answer(uint8_t cmd, uint8_t status)
    {
        fake::driver().handler = [=](const TeecMbxMsg &req, const uint8_t *) {
            fake::Reply r;
            r.status = req.u8Command == cmd ? status : 1;
            return r;
        };
    }
    std::vector<uint8_t> commands() const { return fake::driver().commands(); }
};

TEST_F(Session, OpenPublishesRecordAndSendsCommandOne)
{
    uint32_t n = openSession("commonTA");
    EXPECT_EQ(n, 1u);
    // The class query does not show up among the commands; it reaches the fake by another route,
    // and its answer is checked through ClassID below.
    EXPECT_EQ(commands(), std::vector<uint8_t>{1});
    const TeecSessionInfo &s = slots()[0];
    EXPECT_EQ(s.u8Index, 1);
    EXPECT_STREQ(s.stTeecSsn.ta_name, "commonTA");
    EXPECT_EQ(s.stTeecSsn.ClassID, fake::driver().classForQuery);
    // Six bytes: the five letters and the terminating zero.
    EXPECT_EQ(std::memcmp(s.stTeecSsn.MagicID, "KORAL", 6), 0);
}

TEST_F(Session, NullArguments)
{
    teecDbgLevel = 1;
    Stdout out;
    EXPECT_EQ(TEEC_OpenSession(nullptr, "commonTA"), 0);
    // Starts non-zero so that the 0 below shows the number is cleared even when the name is
    // refused.
    uint32_t n = 77;
    EXPECT_EQ(TEEC_OpenSession(&n, nullptr), 0);
    EXPECT_EQ(n, 0u);
    std::string text = out.take();
    EXPECT_NE(text.find("pu32SessionNum is a null pointer\n"), std::string::npos);
    EXPECT_NE(text.find("strAPP is a null pointer\n"), std::string::npos);
    EXPECT_TRUE(fake::driver().sent.empty());
}

TEST_F(Session, EleventhOpenFailsAndLeavesTableUnchanged)
{
    // Ten sessions fill the table, so the next open finds no free slot.
    for (int i = 0; i < 10; i++)
        openSession();
    uint8_t before[360];
    std::memcpy(before, gSharedMemory, sizeof(before));
    // Drops the ten open commands, so whatever is in the list afterwards belongs to the eleventh
    // attempt.
    fake::driver().sent.clear();
    teecDbgLevel = 1;
    uint32_t n = 5;
    Stdout out;
    EXPECT_EQ(TEEC_OpenSession(&n, "commonTA"), 0);
    EXPECT_EQ(n, 0u);
    EXPECT_NE(out.take().find("get free session slot fail\n"), std::string::npos);
    EXPECT_EQ(std::memcmp(before, gSharedMemory, sizeof(before)), 0);
    EXPECT_TRUE(fake::driver().sent.empty());
}

TEST_F(Session, RefusedOpenSendsCloseAndFreesTheSlot)
{
    answer(1, 0);
    uint32_t n = 5;
    Stdout out;
    EXPECT_EQ(TEEC_OpenSession(&n, "commonTA"), 0);
    EXPECT_EQ(n, 0u);
    // The open has already claimed a slot when the refusal arrives, so it sends a close and gives
    // the slot back; otherwise repeated refusals would use up the table.
    EXPECT_EQ(commands(), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(slots()[0].u8Index, 0);
}

TEST_F(Session, FailedClassQueryClosesToClassZero)
{
    fake::driver().queryResult = 1;
    teecDbgLevel = 1;
    uint32_t n = 5;
    Stdout out;
    EXPECT_EQ(TEEC_OpenSession(&n, "nobody"), 0);
    std::string text = out.take();
    EXPECT_NE(text.find("query class number fail\n"), std::string::npos);
    EXPECT_NE(text.find("init session fail\n"), std::string::npos);
    // The open command never goes out. The clean-up still sends a close, addressed to class 0
    // because no class number was obtained.
    ASSERT_EQ(commands(), std::vector<uint8_t>{2});
    EXPECT_EQ(fake::driver().sent[0].u8MsgClass, 0);
    EXPECT_EQ(slots()[0].u8Index, 0);
}

TEST_F(Session, CloseFreesSlotEvenWhenRefused)
{
    uint32_t a = openSession();
    uint32_t b = openSession();
    EXPECT_EQ(TEEC_CloseSession(a), 1);
    EXPECT_EQ(slots()[0].u8Index, 0);
    // From here on the close command is refused. The call reports that with 0 but frees the slot
    // all the same, so the session number is finished either way and a second close has nothing to
    // find.
    answer(2, 0);
    teecDbgLevel = 1;
    Stdout out;
    EXPECT_EQ(TEEC_CloseSession(b), 0);
    EXPECT_NE(out.take().find("close session fail\n"), std::string::npos);
    EXPECT_EQ(slots()[1].u8Index, 0);
    Stdout again;
    EXPECT_EQ(TEEC_CloseSession(b), 0) << "a free number is not found";
}

TEST_F(Session, QueryByNameComparesFifteenCharacters)
{
    openSession("commonTA");
    openSession("abcdefghijklmnoXYZ");
    uint32_t id = 0;
    // The first 15 letters, a to o, are equal and the rest is ignored, so names that differ only
    // later are treated as the same session.
    EXPECT_EQ(TEEC_QuerySessionIDByName("abcdefghijklmnoQQ", &id), 1);
    EXPECT_EQ(id, 2u);
    EXPECT_EQ(TEEC_QuerySessionIDByName("commonTA", &id), 1);
    EXPECT_EQ(id, 1u);
    Stdout out;
    EXPECT_EQ(TEEC_QuerySessionIDByName("missing", &id), 0);
    // On a miss the output is overwritten with 0xFFFF, so an identifier found earlier does not
    // survive.
    EXPECT_EQ(id, 0xFFFFu);
    EXPECT_EQ(TEEC_QuerySessionIDByName(nullptr, &id), 0);
    EXPECT_EQ(TEEC_QuerySessionIDByName("x", nullptr), 0);
}

TEST_F(Session, EmptyNameMatchesAClaimStillInProgress)
{
    openSession();
    TeecSession rec;
    // Claims slot 2 without publishing a name. Its name bytes are still zero from set-up, so the
    // empty name matches it, while slot 1 holds "commonTA".
    ASSERT_NE(_AddSlot2Shm(&rec), nullptr);
    uint32_t id = 0;
    EXPECT_EQ(TEEC_QuerySessionIDByName("", &id), 1);
    EXPECT_EQ(id, 2u);
}

TEST_F(Session, QueryWritesNotBusyForFreeNumbers)
{
    openSession();
    teecDbgLevel = 8;
    uint32_t id = 0;
    Stdout out;
    // No name matches, so the search runs through the whole table and reports the free numbers up
    // to 10.
    EXPECT_EQ(TEEC_QuerySessionIDByName("zzz", &id), 0);
    std::string text = out.take();
    EXPECT_NE(text.find("2 is not busy id\n"), std::string::npos);
    EXPECT_NE(text.find("10 is not busy id\n"), std::string::npos);
    EXPECT_NE(text.find("name=commonTA\n"), std::string::npos);
}

TEST_F(Session, MagicHelpers)
{
    TeecSession rec{};
    Stdout out;
    EXPECT_EQ(_check_magicID(&rec), 0);
    EXPECT_EQ(_set_magicID(&rec), 1);
    EXPECT_EQ(_check_magicID(&rec), 1);
    // Index 5 holds the terminating zero of "KORAL", so the letters alone do not satisfy the
    // check.
    rec.MagicID[5] = 'X';
    EXPECT_EQ(_check_magicID(&rec), 0) << "all six bytes count";
    EXPECT_EQ(_check_magicID(nullptr), 0);
    EXPECT_EQ(_set_magicID(nullptr), 0);
    EXPECT_EQ(_init_session(nullptr, &rec), 0);
    EXPECT_EQ(_closeSession(nullptr), 0);
}

TEST_F(Session, InitSessionCutsNameToFifteen)
{
    TeecSession rec;
    // Filled with a non-zero pattern so that the terminator and the zero handle below must come
    // from _init_session.
    std::memset(&rec, 0x7F, sizeof(rec));
    ASSERT_EQ(_init_session("0123456789abcdefgh", &rec), 1);
    // Fifteen characters and the terminator fill the 16-byte name field.
    EXPECT_STREQ(rec.ta_name, "0123456789abcde");
    EXPECT_EQ(rec.u32MbxHandle, 0u);
    // The class query gets a shorter form of the name, its first eight characters.
    EXPECT_EQ(fake::driver().queried.back(), "01234567");
}

TEST_F(Session, ClosedTableFinalises)
{
    Stdout out;
    EXPECT_EQ(TEEC_Finalize(), 1);
    // The first call detached the table, so the second has nothing to detach and fails.
    EXPECT_EQ(TEEC_Finalize(), 0);
    EXPECT_NE(out.take().find("shmdt failed\n"), std::string::npos);
    Stdout again;
    // Attached again because the fixture's TearDown finalises once more.
    ASSERT_EQ(_Create_Shm(), 1);
}

}  // namespace
