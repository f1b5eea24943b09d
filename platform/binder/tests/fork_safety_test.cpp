// What a thread waiting for a descriptor from the driver leaves to the other
// threads of its process: forks and closes of driver connections go on.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "ForkSafety.h"
#include "Protocol.h"
#include "Socket.h"

using namespace android;

namespace {

// Whether thread `tid` of this process sleeps in a wait.
bool sleeping(pid_t tid) {
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'S';
}

// Runs `fn` on a thread of its own; whether it returned within `ms`. When
// it did not, `letGo` is run so that it can return.
bool returnsWithin(int ms, const std::function<void()>& fn, const std::function<void()>& letGo) {
    std::mutex lock;
    std::condition_variable changed;
    bool done = false;
    std::thread t([&] {
        fn();
        std::lock_guard<std::mutex> guard(lock);
        done = true;
        changed.notify_all();
    });
    bool inTime;
    {
        std::unique_lock<std::mutex> guard(lock);
        inTime = changed.wait_for(guard, std::chrono::milliseconds(ms), [&] { return done; });
    }
    if (!inTime) letGo();
    t.join();
    return inTime;
}

TEST(ForkSafety, AThreadWaitingForADescriptorHoldsUpNoForkAndNoClose) {
    int driver[2];
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, driver));
    const int other = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    trackDriverFd(other);
    std::atomic<pid_t> waiter{0};
    int received = -2;
    std::thread t([&] {
        waiter = gettid();
        received = receiveTrackedFd(driver[0]);
    });
    while (waiter == 0 || !sleeping(waiter)) std::this_thread::yield();
    int passed[2];
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, passed));
    const auto sendDescriptor = [&] {
        EXPECT_EQ(0, ipc::sendHeaderWithFd(driver[1], ipc::makeHeader(ipc::LANE, 0), passed[0]));
    };
    // Both go at once: the bound only makes a fault fail rather than hang.
    const bool inTime = returnsWithin(
            10000,
            [&] {
                closeDriverFd(other);
                const pid_t child = fork();
                if (child == 0) _exit(0);
                int status = 0;
                waitpid(child, &status, 0);
            },
            sendDescriptor);
    EXPECT_TRUE(inTime) << "a close or a fork waited for the receive";
    if (inTime) sendDescriptor();
    t.join();
    EXPECT_GE(received, 0) << "the descriptor came";
    if (received >= 0) closeDriverFd(received);
    for (int fd : {passed[0], passed[1], driver[0], driver[1]}) close(fd);
}

}  // namespace
