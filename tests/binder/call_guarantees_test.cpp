// What callers rely on across processes, beyond the runtime's own tests:
// a call back through a third process reaches the thread that waits for it,
// and the death of a service ends every call waiting on it.
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <binder/Binder.h>
#include <binder/IServiceManager.h>
#include <binder/Parcel.h>
#include <binder/ProcessState.h>
#include <gtest/gtest.h>

#include "BinderWorld.h"
#include "TestService.h"

using namespace android;
using namespace koral::test;

namespace {

pid_t threadId() { return static_cast<pid_t>(syscall(SYS_gettid)); }

// Answers a call back with twice its value, noting the thread it ran on.
class Doubler : public BBinder {
public:
    std::atomic<pid_t> ranOn{0};

protected:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) override {
        if (code != TestService::CALLBACK_CODE) return BBinder::onTransact(code, data, reply, flags);
        ranOn = threadId();
        reply->writeInt32(data.readInt32() * 2);
        return NO_ERROR;
    }
};

// Passes a call back on to the object it holds and returns that one's answer.
class Relay : public BBinder {
public:
    explicit Relay(sp<IBinder> next) : mNext(std::move(next)) {}

protected:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) override {
        if (code != TestService::CALLBACK_CODE) return BBinder::onTransact(code, data, reply, flags);
        Parcel req, ans;
        req.writeInt32(data.readInt32());
        const status_t err = mNext->transact(TestService::CALLBACK_CODE, req, &ans);
        reply->writeInt32(err == NO_ERROR ? ans.readInt32() : err);
        return NO_ERROR;
    }

private:
    sp<IBinder> mNext;
};

class CallGuaranteesTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (pid_t pid : children) {
            kill(pid, SIGKILL);
            waitChild(pid);
        }
    }

    BinderWorld world;
    std::vector<pid_t> children;
    ProcessLatch latch;
};

// The caller has no thread pool: the call that comes back to it through the
// relay's process can only be served by the thread that waits, or never.
TEST_F(CallGuaranteesTest, CallBackThroughAThirdProcessReachesTheWaitingThread) {
    const pid_t service = startTestService("test.guarantees.service");
    ASSERT_GT(service, 0);
    children.push_back(service);
    ProcessLatch callerReady, relayReady;
    const pid_t caller = forkChild([&] {
        sp<Doubler> doubler = new Doubler();
        if (defaultServiceManager()->addService(String16("test.guarantees.doubler"), doubler) != NO_ERROR) return 1;
        callerReady.signal();
        if (relayReady.wait() != 'r') return 2;
        const sp<IBinder> svc = defaultServiceManager()->checkService(String16("test.guarantees.service"));
        const sp<IBinder> relay = defaultServiceManager()->checkService(String16("test.guarantees.relay"));
        if (svc == nullptr || relay == nullptr) return 3;
        Parcel data, reply;
        data.writeStrongBinder(relay);
        data.writeInt32(21);
        // caller -> service -> relay -> caller
        if (svc->transact(TestService::CALL_BACK, data, &reply) != NO_ERROR || reply.readInt32() != NO_ERROR) return 4;
        if (reply.readInt32() != 42) return 5;
        return doubler->ranOn.load() == threadId() ? 0 : 6;
    });
    children.push_back(caller);
    const pid_t relay = forkChild([&] {
        if (callerReady.wait() == 0) return 1;
        const sp<IBinder> doubler = defaultServiceManager()->checkService(String16("test.guarantees.doubler"));
        if (doubler == nullptr) return 2;
        const status_t err = defaultServiceManager()->addService(String16("test.guarantees.relay"), new Relay(doubler));
        relayReady.signal(err == NO_ERROR ? 'r' : 'x');
        ProcessState::self()->startThreadPool();
        for (;;) pause();
    });
    children.push_back(relay);
    EXPECT_EQ(0, waitChild(caller, 20000));
    children.erase(std::find(children.begin(), children.end(), caller));
}

// Callers in this process and in another wait inside the service when it is
// killed: each gets DEAD_OBJECT and an empty reply.
TEST_F(CallGuaranteesTest, EveryCallerWaitingOnAServiceGetsDeadObjectWhenItDies) {
    constexpr int kThreadsHere = 3;
    const pid_t service = startTestService("test.guarantees.block", &latch);
    ASSERT_GT(service, 0);
    children.push_back(service);
    auto callBlock = [] {
        const sp<IBinder> svc = defaultServiceManager()->checkService(String16("test.guarantees.block"));
        Parcel data, reply;
        if (svc == nullptr) return 1;
        const status_t err = svc->transact(TestService::BLOCK, data, &reply);
        return err == DEAD_OBJECT && reply.dataSize() == 0 ? 0 : 2;
    };
    const pid_t other = forkChild(callBlock);
    children.push_back(other);
    std::vector<std::thread> callers;
    std::atomic<int> failures{0};
    for (int i = 0; i < kThreadsHere; i++) {
        callers.emplace_back([&] {
            if (callBlock() != 0) failures++;
        });
    }
    for (int i = 0; i < kThreadsHere + 1; i++) EXPECT_EQ('!', latch.wait()) << "every call is inside the service";
    kill(service, SIGKILL);  // also after a failed wait, so that the callers end
    for (std::thread& t : callers) t.join();
    EXPECT_EQ(0, failures.load());
    EXPECT_EQ(0, waitChild(other, 20000));
    children.erase(std::find(children.begin(), children.end(), other));
}

// This process's connections to the driver at `path`.
std::vector<int> driverConnections(const std::string& path) {
    std::vector<int> fds;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        const int fd = std::stoi(entry.path().filename());
        sockaddr_un peer{};
        socklen_t len = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) == 0 && peer.sun_family == AF_UNIX &&
            len > sizeof(sa_family_t) && path == peer.sun_path) {
            fds.push_back(fd);
        }
    }
    return fds;
}

// Only the target's death ends a proxy: a call that fails on this side's own
// way to the driver leaves the proxy alive, and the next call goes through,
// on a new connection.
TEST(CallGuaranteeTest, AFailureOnTheCallersOwnWayToTheDriverMarksNoProxyDead) {
    BinderWorld world;
    const pid_t service = startTestService("guarantee.own");
    ASSERT_GT(service, 0);
    const sp<IBinder> svc = defaultServiceManager()->checkService(String16("guarantee.own"));
    ASSERT_NE(nullptr, svc);
    std::thread([&] {
        // Calls with an object go through the driver, on this thread's connection.
        auto call = [&] {
            Parcel data, reply;
            data.writeStrongBinder(new BBinder());
            return svc->transact(TestService::NOTE_THREAD, data, &reply);
        };
        const std::vector<int> before = driverConnections(world.socketPath());
        ASSERT_EQ(NO_ERROR, call());
        std::vector<int> added;
        for (int fd : driverConnections(world.socketPath())) {
            if (std::find(before.begin(), before.end(), fd) == before.end()) added.push_back(fd);
        }
        ASSERT_EQ(1u, added.size()) << "this thread's connection";
        // Garbage makes the driver close this thread's connection, and only it; the next call finds it closed.
        ASSERT_EQ(1, send(added[0], "x", 1, MSG_NOSIGNAL));
        pollfd closed{added[0], POLLRDHUP, 0};
        ASSERT_EQ(1, poll(&closed, 1, 5000));
        EXPECT_EQ(DEAD_OBJECT, call());
        EXPECT_TRUE(svc->isBinderAlive());
        EXPECT_EQ(NO_ERROR, call());
    }).join();
    kill(service, SIGKILL);
    waitChild(service);
}

}  // namespace
