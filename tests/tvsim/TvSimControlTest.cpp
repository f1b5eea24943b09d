// The control socket under clients that are slow, idle, many, or send odd lines.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <tvsim/ControlClient.h>

#include "TvSimTestSupport.h"

namespace koral::test {
namespace {

// A connection to the control socket whose reads give up after 20 s; -1 (a test failure) if none.
int controlConnection(const std::string& path) {
    sockaddr_un address;
    std::string error;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const timeval limit = {20, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    if (tvsim::controlAddress(path, address, error) &&
        connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        return fd;
    }
    ADD_FAILURE() << "no control connection: " << error;
    close(fd);
    return -1;
}

// A control client that sends one byte of a line every half second and never ends it.
class TricklingClient {
public:
    explicit TricklingClient(const std::string& path) : mFd(controlConnection(path)) {
        if (mFd < 0) return;
        mThread = std::thread([this] {
            while (!mStop && send(mFd, "s", 1, MSG_NOSIGNAL) == 1) {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
        });
    }
    ~TricklingClient() {
        mStop = true;
        if (mThread.joinable()) mThread.join();
        close(mFd);
    }

private:
    const int mFd;
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

// A connection to the control socket, closed when it goes.
class RawClient {
public:
    explicit RawClient(const std::string& path) : mFd(controlConnection(path)) {}
    ~RawClient() { close(mFd); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    // Sends `bytes` and ends what this client sends.
    void sendAndEnd(const std::string& bytes) {
        EXPECT_EQ(ssize_t(bytes.size()), send(mFd, bytes.data(), bytes.size(), MSG_NOSIGNAL));
        shutdown(mFd, SHUT_WR);
    }
    // What the simulator sent until it closed the connection.
    std::string answer() {
        std::string text;
        char buffer[4096];
        ssize_t n;
        while ((n = recv(mFd, buffer, sizeof buffer, 0)) > 0) text.append(buffer, size_t(n));
        return text;
    }

private:
    const int mFd;
};

TEST_F(TvSimTest, ControlLinesWithANulOrWithoutTheirNewlineAreAnswered) {
    ASSERT_TRUE(start("{}"));
    const std::string nul("event channelManager EVENT_NOTIFY_TEMPLATE 1\0002 3", 48);
    EXPECT_EQ("error a NUL byte at byte 45 of the line", tv->control(nul));

    RawClient unended(tv->controlPath());
    unended.sendAndEnd("state");
    EXPECT_EQ(0u, unended.answer().find("ok {"));
    RawClient empty(tv->controlPath());
    empty.sendAndEnd("");
    EXPECT_EQ("", empty.answer());  // nothing sent, nothing to answer
}

TEST_F(TvSimTest, ControlClientsBeyondTheBoundTakeTheLongestIdlesPlace) {
    ASSERT_TRUE(start("{}"));
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < 64; ++i) idle.push_back(std::make_unique<RawClient>(tv->controlPath()));
    EXPECT_EQ(0u, tv->control("state").find("ok {"));
    EXPECT_EQ("error dropped: 64 control clients at once, and this one had sent nothing for longest\n",
              idle.front()->answer());
    idle.push_back(std::make_unique<RawClient>(tv->controlPath()));  // 64 again
    EXPECT_EQ(0u, tv->control("state").find("ok {"));
    EXPECT_EQ(0u, idle[1]->answer().find("error dropped: "));  // the next longest idle
}

TEST_F(TvSimTest, SlowControlClientHoldsUpNeitherOtherClientsNorRestarts) {
    ASSERT_TRUE(start("{}", {.split = true}));
    ASSERT_EQ("ok", tv->control("die player 1"));
    TricklingClient slow(tv->controlPath());
    // Answered at once, not after the slow line (the client gives up after 10 s).
    EXPECT_EQ(0u, tv->control("state").find("ok {"));
    android::PlayerImpl::connect();  // its first request: the process dies
    EXPECT_TRUE(tv->waitRegistered("koral.PlayerImpl", 2));
    EXPECT_EQ(0u, tv->control("state").find("ok {"));
}

}  // namespace
}  // namespace koral::test
