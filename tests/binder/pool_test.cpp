// A service's thread pool grows while calls wait for a thread and gives the
// threads back once they have had nothing to do for a while.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <binder/IServiceManager.h>
#include <binder/Parcel.h>

#include "BinderWorld.h"
#include "TestService.h"

namespace koral::test {
namespace {

using namespace android;

bool isPoolName(const std::string& name) { return name.compare(0, 7, "Binder_") == 0; }

// The threads of process `pid` that its pool started.
int poolThreads(pid_t pid) { return countThreads(pid, isPoolName); }

// Polls until process `pid` has `expected` pool threads, 30 s at most; the last count seen.
int awaitPoolThreads(pid_t pid, int expected) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int n = poolThreads(pid);
    while (n != expected && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        n = poolThreads(pid);
    }
    return n;
}

class PoolTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (service > 0) {
            kill(service, SIGKILL);
            waitChild(service);
        }
    }

    // `callers` threads each park one call in the service (each its first,
    // so through the driver and on a pool thread), then all are let go.
    void parkAndRelease(const sp<IBinder>& svc, int callers) {
        std::vector<std::thread> threads;
        for (int i = 0; i < callers; i++) {
            threads.emplace_back([&] {
                Parcel data, reply;
                EXPECT_EQ(NO_ERROR, svc->transact(TestService::PARK, data, &reply));
                EXPECT_EQ(1, reply.readInt32());
            });
        }
        for (int i = 0; i < callers; i++) latch.wait();
        Parcel none, reply;
        EXPECT_EQ(NO_ERROR, svc->transact(TestService::UNPARK, none, &reply));
        for (std::thread& t : threads) t.join();
    }

    BinderWorld world;
    ProcessLatch latch;
    pid_t service = -1;
};

// After a burst the pool comes back to the threads it started with, and
// grows again for the next burst: the driver counts the threads that left.
TEST_F(PoolTest, IdlePoolThreadsEndDownToTheStartAndThePoolGrowsAgain) {
    constexpr int kCallers = 6;
    service = startTestService("pool.shrink", &latch);
    ASSERT_GT(service, 0);
    const sp<IBinder> svc = defaultServiceManager()->checkService(String16("pool.shrink"));
    ASSERT_NE(nullptr, svc);
    const int start = poolThreads(service);
    ASSERT_GE(start, 1);
    for (int burst = 0; burst < 2; burst++) {
        SCOPED_TRACE("burst " + std::to_string(burst));
        parkAndRelease(svc, kCallers);
        EXPECT_GE(poolThreads(service), kCallers) << "each parked call had a pool thread";
        EXPECT_EQ(start, awaitPoolThreads(service, start)) << "idle pool threads stayed";
    }
}

}  // namespace
}  // namespace koral::test
