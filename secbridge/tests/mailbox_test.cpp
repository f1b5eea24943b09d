// The mailbox transport: driver binding, the layers above it and the exchange.
#include "test_support.h"

#include <cstring>

namespace {

using sbtest::LibraryTest;
using sbtest::Stdout;

class Mailbox : public LibraryTest {};

// The eight characters of commonTA pass whole, while secureStoreX, with twelve, is cut to secureSt
// and still succeeds. The cut is only reported in the debug output, hence mask 8.
TEST_F(Mailbox, ClassQueryPassesAtMostEightCharacters)
{
    uint8_t cls = 0;
    fake::driver().classForQuery = 0x42;
    teecDbgLevel = 8;
    Stdout out;
    EXPECT_EQ(teec_query_class_num(0, "commonTA", &cls), 1);
    EXPECT_EQ(teec_query_class_num(0, "secureStoreX", &cls), 1);
    std::string text = out.take();
    EXPECT_EQ(cls, 0x42);
    EXPECT_EQ(fake::driver().queried, (std::vector<std::string>{"commonTA", "secureSt"}));
    EXPECT_NE(text.find("The length os secureStoreX is over than 8\n"), std::string::npos) << text;
    EXPECT_NE(text.find("_classNum=0x42\n"), std::string::npos);
}

TEST_F(Mailbox, ClassQueryFailuresLeaveOutputAlone)
{
    // 9 stands for a value the caller already had. The driver's failure must leave it there, so a
    // caller cannot take the output as a sign of success.
    uint8_t cls = 9;
    fake::driver().queryResult = 3;
    teecDbgLevel = 1;
    Stdout out;
    EXPECT_EQ(teec_query_class_num(0, "commonTA", &cls), 0);
    EXPECT_EQ(cls, 9);
    EXPECT_EQ(teec_query_class_num(0, nullptr, &cls), 0);
    EXPECT_EQ(teec_query_class_num(0, "x", nullptr), 0);
    std::string text = out.take();
    EXPECT_NE(text.find("str is a null pointer\n"), std::string::npos);
    EXPECT_NE(text.find("classNum is a null pointer\n"), std::string::npos);
}

TEST_F(Mailbox, RegistrationAcceptsZeroAndFour)
{
    // The driver's 4 counts as success just like 0; the neighbouring codes 1 and 5 are refused
    // with the error text.
    struct { int driver; int result; } cases[] = {{0, 1}, {4, 1}, {1, 0}, {5, 0}};
    teecDbgLevel = 1;
    for (auto c : cases) {
        fake::driver().registerResult = c.driver;
        Stdout out;
        EXPECT_EQ(teec_register_msg(0, 7), c.result) << c.driver;
        if (!c.result) {
            EXPECT_NE(out.take().find("E_MBX_CLASS_PM_NOWAIT - MBX register msg error\n"), std::string::npos);
        }
    }
}

TEST_F(Mailbox, SessionWrappersReportOneText)
{
    TeecSession rec{};
    // The class number is taken from the session record, which is why the unregister message names
    // 7.
    rec.ClassID = 7;
    fake::driver().registerResult = 2;
    fake::driver().unregisterResult = 2;
    teecDbgLevel = 1;
    Stdout out;
    EXPECT_EQ(_register_msg(&rec), 0);
    EXPECT_EQ(_unregister_msg(&rec), 0);
    EXPECT_EQ(_register_msg(nullptr), 0);
    std::string text = out.take();
    size_t first = text.find("register msg error\n");
    ASSERT_NE(first, std::string::npos);
    // Searching from one past the first hit demands a second occurrence instead of finding the
    // same one again.
    EXPECT_NE(text.find("register msg error\n", first + 1), std::string::npos);
    EXPECT_NE(text.find("MBX unregister msg(7) error\n"), std::string::npos);
    EXPECT_NE(text.find("Pointer is NULL\n"), std::string::npos);
}

TEST_F(Mailbox, ExchangeResults)
{
    // A lost link leaves the request in the record: its session byte must not pass for a status.
    struct { uint8_t status; bool sendFails; bool linkLost; int result; int receives; } cases[] = {
        {1, false, false, 1, 1}, {0, false, false, 0, 1}, {7, false, false, 7, 1}, {1, true, false, 0, 0},
        {1, false, true, 0, 1}};
    for (auto c : cases) {
        fake::driver().handler = [c](const TeecMbxMsg &, const uint8_t *) {
            fake::Reply r;
            r.status = c.status;
            r.sendFails = c.sendFails;
            return r;
        };
        fake::driver().recvCalls = 0;
        // The flag stays set in the driver until changed, so each row writes it, the false ones
        // too.
        fake::driver().recvLinkLost = c.linkLost;
        TeecMbxMsg msg{};
        // The fake files its answer under this class, and the exchange has to receive on the same
        // one to get it.
        msg.u8MsgClass = 3;
        msg.u8Parameters[8] = 7;
        teecDbgLevel = 1;
        Stdout out;
        EXPECT_EQ(_handle_Msg(0, &msg), c.result);
        EXPECT_EQ(fake::driver().recvCalls, c.receives) << "no receive after a failed send, one on a lost link";
        EXPECT_EQ(out.take().find("mailbox link lost\n") != std::string::npos, c.linkLost);
    }
}

TEST_F(Mailbox, ReceiveWaitsAgainUntilTheReplyComes)
{
    // Three timeouts followed by the answer make four receives. A timeout therefore means that no
    // message has come yet and does not end the exchange.
    fake::driver().recvFailuresBeforeReply = 3;
    TeecMbxMsg msg{};
    msg.u8MsgClass = 3;
    EXPECT_EQ(_handle_Msg(0, &msg), 1);
    EXPECT_EQ(fake::driver().recvCalls, 4);
}

TEST_F(Mailbox, NullMessagesAndInitFailure)
{
    teecDbgLevel = 1;
    // Only initialisation is made to fail: both teec_msg_init and teec_msg_open pass that on as 0,
    // while teec_msg_close still returns 1.
    fake::driver().initResult = 1;
    Stdout out;
    EXPECT_EQ(teec_send_msg(0, nullptr), 0);
    EXPECT_EQ(teec_rcv_msg(0, nullptr), 0);
    EXPECT_EQ(teec_msg_init(), 0);
    EXPECT_EQ(teec_msg_open(), 0);
    EXPECT_EQ(teec_msg_close(5), 1);
    std::string text = out.take();
    EXPECT_NE(text.find("mbx is a null pointer\n"), std::string::npos);
    EXPECT_NE(text.find("Error> MBX init failed !!\n"), std::string::npos);
}

}  // namespace
