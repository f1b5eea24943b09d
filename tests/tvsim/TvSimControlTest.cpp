// The control socket under a client that is slow to send its line.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <tvsim/ControlClient.h>

#include "TvSimTestSupport.h"

namespace koral::test {
namespace {

// A control client that sends one byte of a line every half second and never ends it.
class TricklingClient {
public:
    explicit TricklingClient(const std::string& path) {
        sockaddr_un address;
        std::string error;
        mFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (!tvsim::controlAddress(path, address, error) ||
            connect(mFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ADD_FAILURE() << "no control connection: " << error;
            return;
        }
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
    int mFd = -1;
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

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
