// What the scan manager facade's process tests share: a private binder
// world, the captured output, the test service in a child process, and a
// listener that a test can wait on.
#ifndef TESTS_SCANMANAGERIMPL_SCANPROCESSFIXTURE_H
#define TESTS_SCANMANAGERIMPL_SCANPROCESSFIXTURE_H

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <binder/ProcessState.h>
#include <scanmanagerimpl/ScanManagerImpl.h>
#include <wire/ProcessTesting.h>

#include "BinderWorld.h"
#include "ScanTestService.h"

namespace koral::test {

// Records every event with its slot; a test waits for a number of them.
class ScanListener : public android::ScanManagerImplListener, public wire::EventLog {
public:
    void PostEvent_Template(int32_t a, int32_t b, int32_t c) override { record(0, a, b, c); }
    void PostEvent_QvServiceDeadth(int32_t a, int32_t b, int32_t c) override { record(1, a, b, c); }
};

// Tells a listener (slot 1) when a binder dies, so a test waits for any death as for an event.
class DeathToListener : public android::IBinder::DeathRecipient {
public:
    explicit DeathToListener(const android::sp<ScanListener>& listener) : mListener(listener) {}
    void binderDied(const android::wp<android::IBinder>&) override { mListener->PostEvent_QvServiceDeadth(0, 0, 0); }

private:
    const android::sp<ScanListener> mListener;
};

inline std::string scanLogLine(char priority, const char* text) {
    char line[256];
    snprintf(line, sizeof line, "%c/ScanManagerImpl( %d %d): %s\n", priority, getpid(), int(syscall(SYS_gettid)),
             text);
    return line;
}

inline int count(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) n++;
    return n;
}

class ScanProcessTest : public testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<BinderWorld>();
        out = std::make_unique<OutputCapture>();
    }

    void TearDown() override {
        // Failure messages went to the captured output too.
        fflush(stdout);
        if (HasFailure()) fprintf(stderr, "%s", out->text().c_str());
        for (const pid_t pid : children) {
            kill(pid, SIGKILL);
            waitChild(pid);
        }
        out.reset();
        world.reset();
    }

    // Starts the test service and waits until it is registered.
    pid_t startService() {
        ProcessLatch ready;
        const pid_t pid = forkChild([&] { return serveScanManager(&ready); });
        children.push_back(pid);
        EXPECT_EQ('r', ready.wait());
        return pid;
    }

    // Events and deaths arrive on the pool's threads.
    static void startPool() { android::ProcessState::self()->startThreadPool(); }

    // The service posts an event to the client of connection n and returns once it was taken.
    static android::status_t post(int32_t n, int32_t a, int32_t b, int32_t c) {
        const android::sp<android::IScanManagerImplService> entry =
                android::ScanManagerImpl::getScanManagerImplService();
        if (entry == nullptr) return android::DEAD_OBJECT;
        android::Parcel data, reply;
        for (const int32_t word : {n, a, b, c}) data.writeInt32(word);
        return android::IInterface::asBinder(entry)->transact(SCAN_POST_TEMPLATE, data, &reply);
    }

    // The captured text once all that this process printed so far is in it.
    std::string settledText() {
        const std::string mark = "-- mark " + std::to_string(++marks) + " --\n";
        fputs(mark.c_str(), stdout);
        fflush(stdout);
        EXPECT_TRUE(out->waitFor(mark));
        return out->text();
    }

    int marks = 0;
    std::unique_ptr<BinderWorld> world;
    std::unique_ptr<OutputCapture> out;
    std::vector<pid_t> children;
};

}  // namespace koral::test

#endif
