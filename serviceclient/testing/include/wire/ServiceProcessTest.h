#ifndef SERVICECLIENT_TESTING_SERVICEPROCESSTEST_H
#define SERVICECLIENT_TESTING_SERVICEPROCESSTEST_H

// The fixture of a client library's cross-process tests: a private binder
// world, this process's output captured, the library's test service in
// child processes that end with the test, and the check of a lookup that
// gave up.

#include <signal.h>
#include <stdio.h>
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <binder/ProcessState.h>

#include <wire/ProcessTesting.h>

#include "BinderWorld.h"

namespace wire {

// A test service's main in its child: registers, signals `ready` and serves.
using ServeFunction = int (*)(koral::test::ProcessLatch* ready);

// Registers `entry` under `name`, signals `ready` with 'r' ('x' when the
// registry refused) and serves until the process is killed.
inline int serveForever(const char* name, const android::sp<android::IBinder>& entry,
                        koral::test::ProcessLatch* ready) {
    return serveForever(name, entry, [ready](bool ok) { ready->signal(ok ? 'r' : 'x'); });
}

// A test service in a child process, registered once the object is made;
// killed and reaped when it goes.
class ServiceChild {
public:
    explicit ServiceChild(ServeFunction serve) {
        koral::test::ProcessLatch ready;
        mPid = koral::test::forkChild([&] { return serve(&ready); });
        registered = mPid > 0 && ready.wait() == 'r';
    }
    ~ServiceChild() { end(); }
    ServiceChild(const ServiceChild&) = delete;
    ServiceChild& operator=(const ServiceChild&) = delete;

    void end() {
        if (mPid <= 0) return;
        kill(mPid, SIGKILL);
        koral::test::waitChild(mPid);
        mPid = -1;
    }

    pid_t pid() const { return mPid; }

    bool registered = false;

private:
    pid_t mPid = -1;
};

// For a test run under the thread sanitizer: the world and the service,
// forked while this process has no other thread yet (so no output capture),
// then the binder pool.
template <ServeFunction serve>
class ServiceRaceTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.registered);
        android::ProcessState::self()->startThreadPool();
    }

    // Destroyed in reverse: the service before the world.
    koral::test::BinderWorld world;
    const ServiceChild service{serve};
};

template <ServeFunction serve>
class ServiceProcessTest : public testing::Test {
protected:
    // The library's test service, for a test that starts and ends it itself.
    class Service : public ServiceChild {
    public:
        Service() : ServiceChild(serve) {}
    };

    void SetUp() override {
        world = std::make_unique<koral::test::BinderWorld>();
        out = std::make_unique<koral::test::OutputCapture>();
    }

    void TearDown() override {
        // Failure messages went to the captured output too.
        fflush(stdout);
        if (HasFailure()) fprintf(stderr, "%s", out->text().c_str());
        services.clear();
        out.reset();
        world.reset();
    }

    // Starts the test service and waits until it is registered; it is
    // killed at the end of the test.
    pid_t startService() {
        services.push_back(std::make_unique<Service>());
        EXPECT_TRUE(services.back()->registered);
        return services.back()->pid();
    }

    // Events and deaths arrive on the pool's threads.
    static void startPool() { android::ProcessState::self()->startThreadPool(); }

    // The captured text once all that this process printed so far is in it.
    std::string settledText() {
        const std::string mark = "-- mark " + std::to_string(++marks) + " --\n";
        fputs(mark.c_str(), stdout);
        fflush(stdout);
        EXPECT_TRUE(out->waitFor(mark));
        return out->text();
    }

    // After a lookup that found no service: waits for the lookup's
    // `failure` line with `tag`, and checks that two `waiting` lines came
    // before it and no other failure line; the captured text.
    std::string lookupGaveUp(const char* tag, const char* waiting, const char* failure) {
        const std::string failed = logLine('E', tag, failure);
        EXPECT_TRUE(out->waitFor(failed));
        const std::string text = out->text();
        EXPECT_EQ(occurrences(text, logLine('W', tag, waiting)), 2) << text;
        EXPECT_EQ(occurrences(text, failed), 1) << text;
        return text;
    }

    std::unique_ptr<koral::test::BinderWorld> world;
    std::unique_ptr<koral::test::OutputCapture> out;

private:
    std::vector<std::unique_ptr<Service>> services;
    int marks = 0;
};

}  // namespace wire

#endif
