// The mailbox against a bare peer socket: "no message yet" and "the peer is gone"
// are different answers, and a reply is never awaited on a link its request did not take.
#include "hwdrv.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

namespace {

constexpr unsigned int kLongWaitMs = 20000;

class MailboxPeer : public ::testing::Test {
protected:
    void SetUp() override
    {
        char dir[] = "/tmp/hwdrv-peer-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        path_ = dir_ + "/mbx.sock";
        setenv("SECURE_SIM_MBX", path_.c_str(), 1);
        listen_ = listenAt(path_);
        ASSERT_GE(listen_, 0);
    }
    void TearDown() override
    {
        close(listen_);
        unlink(path_.c_str());
        rmdir(dir_.c_str());
        unsetenv("SECURE_SIM_MBX");
    }
    static int listenAt(const std::string &path)
    {
        int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        std::strcpy(addr.sun_path, path.c_str());
        unlink(path.c_str());
        if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0 || listen(fd, 4) != 0)
            return -1;
        return fd;
    }
    // Sends one request and returns the peer's end of the link that carried it.
    int sendRequest()
    {
        unsigned char msg[HWDRV_MBX_MSG_SIZE] = {};
        msg[9] = 0x40;
        EXPECT_EQ(HwApi_MBX_SendMsg(msg), 0);
        int peer = accept(listen_, nullptr, nullptr);
        unsigned char frame[64];
        EXPECT_EQ(recv(peer, frame, sizeof frame, 0), 1 + HWDRV_MBX_MSG_SIZE);
        return peer;
    }
    std::string dir_;
    std::string path_;
    int listen_ = -1;
};

TEST_F(MailboxPeer, NoMessageYetIsATimeOut)
{
    int peer = sendRequest();
    unsigned char msg[HWDRV_MBX_MSG_SIZE] = {};
    EXPECT_EQ(HwApi_MBX_RecvMsg(0x40, msg, 20, 2), HWDRV_MBX_ERR_TIMEOUT);
    close(peer);
}

TEST_F(MailboxPeer, PeerGoneEndsTheReceiveAtOnceAndANewPeerIsNotAwaited)
{
    int peer = sendRequest();
    close(peer);
    unsigned char msg[HWDRV_MBX_MSG_SIZE] = {};
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(HwApi_MBX_RecvMsg(0x40, msg, kLongWaitMs, 2), HWDRV_MBX_ERR_LINK);
    // The simulator is back, but the request died with the old link.
    close(listen_);
    listen_ = listenAt(path_);
    EXPECT_EQ(HwApi_MBX_RecvMsg(0x40, msg, kLongWaitMs, 2), HWDRV_MBX_ERR_LINK);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kLongWaitMs));
    // The next request takes a new link.
    close(sendRequest());
}

}  // namespace
