// The mailbox against a bare peer socket: "no message yet" and "the peer is gone"
// are different answers, a reply is never awaited on a link its request did not take,
// and a forked process never sends on a link of its parent's.
#include "hwdrv.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

namespace {

constexpr unsigned int kLongWaitMs = 20000;
constexpr unsigned char kClass = 0x40;

int exitCodeOf(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Run in a new process: nothing is registered there yet, and a request goes out.
int requestFromNewProcess()
{
    unsigned char msg[HWDRV_MBX_MSG_SIZE] = {};
    msg[9] = kClass;
    return HwApi_MBX_RegisterMSG(kClass, 10) == 0 && HwApi_MBX_SendMsg(msg) == 0 ? 0 : 1;
}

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
    // The peer's end of the next waiting link and the process the kernel says opened it;
    // -1 when none waits.
    int acceptLink(pid_t &client)
    {
        pollfd pfd {listen_, POLLIN, 0};
        if (poll(&pfd, 1, 0) != 1)
            return -1;
        int peer = accept(listen_, nullptr, nullptr);
        ucred cred {};
        socklen_t len = sizeof cred;
        if (peer >= 0 && getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0)
            client = cred.pid;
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

// The peer sends `length` payload bytes of a frame of `kind`; a message carries `msgClass`
// and `marker` at its spare bytes.
void peerSends(int peer, unsigned char kind, std::size_t length, unsigned char msgClass, unsigned char marker)
{
    unsigned char frame[1 + HWDRV_MBX_MSG_SIZE] = {kind};
    frame[1 + 9] = msgClass;
    frame[1 + 22] = marker;
    ASSERT_EQ(send(peer, frame, 1 + length, 0), ssize_t(1 + length));
}

// While a receive waits for its class, a message of another class is kept for a later
// receive, a late query reply and a message frame of the wrong size are skipped, and
// the time-out still runs from the start of the wait.
TEST_F(MailboxPeer, OtherFramesAreKeptOrSkippedWithinTheTimeOut)
{
    constexpr unsigned char kMessage = 3;
    constexpr unsigned char kQueryReply = 2;
    constexpr unsigned int kWaitMs = 100;
    int peer = sendRequest();
    peerSends(peer, kMessage, HWDRV_MBX_MSG_SIZE, kClass + 1, 0x11);
    peerSends(peer, kQueryReply, 2, 0, 0);
    peerSends(peer, kMessage, 10, kClass, 0x22);
    unsigned char msg[HWDRV_MBX_MSG_SIZE] = {};
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(HwApi_MBX_RecvMsg(kClass, msg, kWaitMs, 2), HWDRV_MBX_ERR_TIMEOUT);
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(kWaitMs));
    EXPECT_LT(waited, std::chrono::milliseconds(kLongWaitMs));
    // A time-out of 0 takes only what is there.
    EXPECT_EQ(HwApi_MBX_RecvMsg(kClass, msg, 0, 2), HWDRV_MBX_ERR_TIMEOUT);
    peerSends(peer, kMessage, HWDRV_MBX_MSG_SIZE, kClass, 0x33);
    EXPECT_EQ(HwApi_MBX_RecvMsg(kClass, msg, kLongWaitMs, 2), 0);
    EXPECT_EQ(msg[22], 0x33);
    EXPECT_EQ(HwApi_MBX_RecvMsg(kClass + 1, msg, 0, 2), 0);
    EXPECT_EQ(msg[22], 0x11);
    peerSends(peer, kMessage, HWDRV_MBX_MSG_SIZE, kClass, 0x44);
    EXPECT_EQ(HwApi_MBX_RecvMsg(kClass, msg, 0, 2), 0);
    EXPECT_EQ(msg[22], 0x44);
    close(peer);
}

// The driver knows its process id without asking the kernel each time; a child, and the
// child's child, must still be told apart from their parent, also when they were made
// without running the fork handlers.
TEST_F(MailboxPeer, ForkedProcessesTalkOnLinksOfTheirOwn)
{
    struct Case {
        const char *how;
        pid_t (*makeChild)();
    } cases[] = {{"fork", fork}, {"_Fork, which runs no fork handlers", _Fork}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        int parentPeer = sendRequest();
        EXPECT_EQ(HwApi_MBX_RegisterMSG(kClass, 10), 0);
        pid_t child = c.makeChild();
        if (child == 0) {
            if (requestFromNewProcess() != 0)
                _exit(1);
            pid_t grandchild = c.makeChild();
            if (grandchild == 0)
                _exit(requestFromNewProcess());
            _exit(grandchild > 0 && exitCodeOf(grandchild) == 0 ? 0 : 1);
        }
        ASSERT_GT(child, 0);
        // Both have ended: the links they opened wait to be accepted.
        EXPECT_EQ(exitCodeOf(child), 0);
        pid_t first = 0;
        pid_t second = 0;
        int childPeer = acceptLink(first);
        int grandchildPeer = acceptLink(second);
        EXPECT_EQ(first, child);
        EXPECT_GT(second, 0);
        EXPECT_NE(second, child);
        EXPECT_NE(second, getpid());
        unsigned char frame[64];
        for (int peer : {childPeer, grandchildPeer})
            EXPECT_EQ(recv(peer, frame, sizeof frame, MSG_DONTWAIT), 1 + HWDRV_MBX_MSG_SIZE);
        // Nothing came on the parent's link, and it still carries the parent's requests.
        EXPECT_EQ(recv(parentPeer, frame, sizeof frame, MSG_DONTWAIT), -1);
        unsigned char msg[HWDRV_MBX_MSG_SIZE] = {};
        EXPECT_EQ(HwApi_MBX_SendMsg(msg), 0);
        EXPECT_EQ(recv(parentPeer, frame, sizeof frame, 0), 1 + HWDRV_MBX_MSG_SIZE);
        EXPECT_EQ(HwDrv_MBX_UnRegisterMSG(kClass, 10), 0);
        close(childPeer);
        close(grandchildPeer);
        // The parent's next request takes a new link.
        close(parentPeer);
        EXPECT_EQ(HwApi_MBX_RecvMsg(kClass, msg, kLongWaitMs, 2), HWDRV_MBX_ERR_LINK);
    }
}

}  // namespace
