// The mailbox with no simulator behind it: every call fails cleanly, the
// receive still honours its time-out, and registration is kept per process.
#include "hwdrv.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace {

// Points the driver at a socket path in a folder that is not expected to exist, so that connecting
// fails.
class MailboxOffline : public ::testing::Test {
protected:
    void SetUp() override { setenv("SECURE_SIM_MBX", "/nonexistent/secure-sim/mbx.sock", 1); }
    void TearDown() override { unsetenv("SECURE_SIM_MBX"); }
};

TEST_F(MailboxOffline, CallsFailWithoutASimulator)
{
    unsigned char msg[HWDRV_MBX_MSG_SIZE] = {};
    unsigned char cls = 0x77;
    EXPECT_EQ(HwApi_MBX_Init(2, 0, 60000), HWDRV_MBX_ERR_LINK);
    EXPECT_EQ(HwApi_MBX_QueryDynamicClass(3, "commonTA", &cls), HWDRV_MBX_ERR_LINK);
    // The preset 0x77 shows that a failed query leaves the output byte untouched.
    EXPECT_EQ(cls, 0x77);
    EXPECT_EQ(HwApi_MBX_SendMsg(msg), HWDRV_MBX_ERR_LINK);
}

// No simulator answers here either, so an argument error instead of a link error shows that the
// argument check takes precedence.
TEST_F(MailboxOffline, NullArgumentsAreRefused)
{
    unsigned char cls = 0;
    EXPECT_EQ(HwApi_MBX_QueryDynamicClass(3, nullptr, &cls), HWDRV_MBX_ERR_ARGUMENT);
    EXPECT_EQ(HwApi_MBX_QueryDynamicClass(3, "commonTA", nullptr), HWDRV_MBX_ERR_ARGUMENT);
    EXPECT_EQ(HwApi_MBX_SendMsg(nullptr), HWDRV_MBX_ERR_ARGUMENT);
    EXPECT_EQ(HwApi_MBX_RecvMsg(1, nullptr, 10, 2), HWDRV_MBX_ERR_ARGUMENT);
}

TEST_F(MailboxOffline, ReceiveWaitsOutItsTimeOut)
{
    unsigned char msg[HWDRV_MBX_MSG_SIZE] = {};
    auto start = std::chrono::steady_clock::now();
    // Which error comes back is left open; only success is ruled out.
    EXPECT_NE(HwApi_MBX_RecvMsg(0x40, msg, 50, 2), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
}

TEST_F(MailboxOffline, RegistrationIsPerProcess)
{
    EXPECT_EQ(HwApi_MBX_RegisterMSG(0x31, 10), 0);
    EXPECT_EQ(HwApi_MBX_RegisterMSG(0x31, 10), HWDRV_MBX_ALREADY_REGISTERED);

    // The child starts with a copy of memory in which the parent has registered 0x31, yet its own
    // registration must return 0. Leaving by _exit skips the exit handlers inherited from the test
    // process.
    pid_t child = fork();
    if (child == 0)
        _exit(HwApi_MBX_RegisterMSG(0x31, 10) == 0 && HwDrv_MBX_UnRegisterMSG(0x31, 10) == 0 ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The child's unregistering must not have removed the parent's entry: the first call succeeds
    // and only the second finds nothing.
    EXPECT_EQ(HwDrv_MBX_UnRegisterMSG(0x31, 10), 0);
    EXPECT_EQ(HwDrv_MBX_UnRegisterMSG(0x31, 10), HWDRV_MBX_ERR_NOT_REGISTERED);
}

}  // namespace
