// Locking and unlocking the AV buffers, and the update-area dump.
#include "test_support.h"

namespace {

using sbtest::LibraryTest;
using sbtest::Stdout;

// Exercises LockAVBuffer, UnLockAVBuffer and TeecDumpUpdateArea against a fake driver that records
// the commands sent and answers through a replaceable handler. Most checks compare the recorded
// command sequence, the return value or the captured output. The Stdout object has to exist before
// the call whose text is examined, and the error texts are looked for with teecDbgLevel set to 1.
class AvLock : public LibraryTest {
protected:
    void answerLock(uint8_t status)
    {
        // Commands other than 13 and 14 are answered with 1, so opening and closing succeed and
        // the given status affects the lock or unlock alone.
        fake::driver().handler = [=](const TeecMbxMsg &req, const uint8_t *) {
            fake::Reply r;
            r.status = (req.u8Command == 13 || req.u8Command == 14) ? status : 1;
            return r;
        };
    }
    std::vector<uint8_t> commands() const { return fake::driver().commands(); }
};

TEST_F(AvLock, LockAndUnlockRunInASessionOfTheirOwn)
{
    Stdout out;
    EXPECT_EQ(LockAVBuffer(), 1);
    EXPECT_EQ(UnLockAVBuffer(), 1);
    // Each call opens (1), does its work (13 or 14) and closes (2).
    EXPECT_EQ(commands(), (std::vector<uint8_t>{1, 13, 2, 1, 14, 2}));
    EXPECT_EQ(fake::driver().queried.front(), "commonTA");
    EXPECT_EQ(slots()[0].u8Index, 0) << "the session is closed again";
}

TEST_F(AvLock, StatusZeroFailsAndClosesOtherStatusesSucceed)
{
    answerLock(0);
    teecDbgLevel = 1;
    Stdout out;
    EXPECT_EQ(LockAVBuffer(), 0);
    EXPECT_NE(out.take().find("Invoke command fail\n"), std::string::npos);
    // The closing 2 shows that a refused lock still ends its session.
    EXPECT_EQ(commands(), (std::vector<uint8_t>{1, 13, 2}));
    answerLock(3);
    Stdout again;
    EXPECT_EQ(LockAVBuffer(), 1);
}

TEST_F(AvLock, FullTableFailsAtOpenAndSendsNothing)
{
    for (int i = 0; i < 10; i++)
        openSession();
    // Drops the commands of the ten opens, so that anything recorded later comes from the unlock.
    fake::driver().sent.clear();
    teecDbgLevel = 1;
    Stdout out;
    EXPECT_EQ(UnLockAVBuffer(), 0);
    EXPECT_NE(out.take().find("Open fail\n"), std::string::npos);
    EXPECT_TRUE(fake::driver().sent.empty());
}

TEST_F(AvLock, RefusedCloseFails)
{
    fake::driver().handler = [](const TeecMbxMsg &req, const uint8_t *) {
        fake::Reply r;
        // The lock command itself succeeds here; the refused close alone turns the result into 0.
        r.status = req.u8Command == 2 ? 0 : 1;
        return r;
    };
    teecDbgLevel = 1;
    Stdout out;
    EXPECT_EQ(LockAVBuffer(), 0);
    EXPECT_NE(out.take().find("Close Session fail\n"), std::string::npos);
}

TEST_F(AvLock, UpdateAreaDumpsTwoPlacesWhateverTheMask)
{
    teecDbgLevel = 0;
    Stdout out;
    TeecDumpUpdateArea();
    std::string text = out.take();
    // Searching backwards from position 0 can match just at the start, so the output has to begin
    // with this text.
    EXPECT_EQ(text.rfind("dump shm\n\33[0;32mdump ****dump shm 0x8f00000* ***\33[0m\n0x00,", 0), 0u) << text;
    EXPECT_NE(text.find("\33[0;32mdump ****dump shm (0x8f00000+0x40000)****\33[0m\n"), std::string::npos);
    // Offset 0x2FFFFF is the last byte of a 0x300000-byte area, well past both dumped places.
    EXPECT_NE(fake::phys(0x8F00000 + 0x2FFFFF), nullptr) << "the whole area was mapped";
}

}  // namespace
