// What the facade's process tests share: a private binder world, the
// captured output, the test service in a child process, and a listener
// that a test can wait on.
#ifndef TESTS_TVMANAGER_TVPROCESSFIXTURE_H
#define TESTS_TVMANAGER_TVPROCESSFIXTURE_H

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <binder/IPCThreadState.h>
#include <binder/IServiceManager.h>
#include <binder/ProcessState.h>
#include <tvmanager/TvManager.h>

#include "BinderWorld.h"
#include "TvTestService.h"

namespace koral::test {

struct Event {
    int slot;
    std::vector<int32_t> args;
};

// Records every event with its slot; a test waits for a number of them.
class TestListener : public android::TvManagerListener {
public:
    void notify(int32_t a, int32_t b, int32_t c) override { record(0, {a, b, c}); }
    void PostEvent_DtvReadyPopupDialog(int32_t a, int32_t b, int32_t c) override { record(1, {a, b, c}); }
    void PostEvent_ScartMuteOsdMode(int32_t a, int32_t b, int32_t c) override { record(2, {a, b, c}); }
    void PostEvent_SignalUnlock(int32_t a, int32_t b, int32_t c) override { record(3, {a, b, c}); }
    void PostEvent_SignalLock(int32_t a, int32_t b, int32_t c) override { record(4, {a, b, c}); }
    void PostEvent_UnityEvent(int32_t a, int32_t b, int32_t c) override { record(5, {a, b, c}); }
    void PostEvent_ScreenSaverMode(int32_t a, int32_t b, int32_t c) override { record(6, {a, b, c}); }
    void PostEvent_PopupDialog(int32_t a, int32_t b, int32_t c) override { record(7, {a, b, c}); }
    void PostEvent_QvServiceDeadth(int32_t a, int32_t b, int32_t c) override { record(8, {a, b, c}); }
    void PostEvent_4k2kHDMIDisablePip(int32_t a, int32_t b, int32_t c) override { record(9, {a, b, c}); }
    void PostEvent_4k2kHDMIDisablePop(int32_t a, int32_t b, int32_t c) override { record(10, {a, b, c}); }
    void PostEvent_4k2kHDMIDisableDualView(int32_t a, int32_t b, int32_t c) override { record(11, {a, b, c}); }
    void PostEvent_4k2kHDMIDisableTravelingMode(int32_t a, int32_t b, int32_t c) override {
        record(12, {a, b, c});
    }
    void PostEvent_OFLDetNotify(uint32_t input, uint32_t bStable) override {
        record(13, {int32_t(input), int32_t(bStable)});
    }
    void PostEvent_SigalChangeLock(uint8_t w, uint8_t s, int16_t x, int16_t y, int16_t f, bool i) override {
        record(14, {w, s, x, y, f, i});
    }
    void PostEvent_SigalChangeUnlock(uint8_t w, uint8_t s, int16_t x, int16_t y, int16_t f, bool i) override {
        record(15, {w, s, x, y, f, i});
    }

    bool waitFor(size_t count, int timeoutMs = 20000) {
        std::unique_lock<std::mutex> lock(mLock);
        return mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return mEvents.size() >= count; });
    }
    std::vector<Event> events() {
        std::lock_guard<std::mutex> lock(mLock);
        return mEvents;
    }

private:
    void record(int slot, std::vector<int32_t> args) {
        std::lock_guard<std::mutex> lock(mLock);
        mEvents.push_back({slot, std::move(args)});
        mChanged.notify_all();
    }

    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<Event> mEvents;
};

// Waits for one death notice.
class DeathWatch : public android::IBinder::DeathRecipient {
public:
    void binderDied(const android::wp<android::IBinder>&) override {
        std::lock_guard<std::mutex> lock(mLock);
        mDied = true;
        mChanged.notify_all();
    }
    bool wait(int timeoutMs = 20000) {
        std::unique_lock<std::mutex> lock(mLock);
        return mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return mDied; });
    }

private:
    std::mutex mLock;
    std::condition_variable mChanged;
    bool mDied = false;
};

// A log line as this thread of this process prints it.
inline std::string logLine(char priority, const char* tag, const char* text) {
    char line[256];
    snprintf(line, sizeof line, "%c/%8s( %d %d): %s\n", priority, tag, getpid(), int(syscall(SYS_gettid)), text);
    return line;
}

inline int occurrences(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) n++;
    return n;
}

class TvProcessTest : public testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<BinderWorld>();
        out = std::make_unique<OutputCapture>();
    }

    void TearDown() override {
        // Failure messages went to the captured output too.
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
        const pid_t pid = forkChild([&] { return serveTvManager(nullptr, &ready); });
        children.push_back(pid);
        EXPECT_EQ('r', ready.wait());
        return pid;
    }

    // Events and deaths arrive on the pool's threads.
    static void startPool() { android::ProcessState::self()->startThreadPool(); }

    // Sends a control code to the service on the class-wide connection.
    static android::status_t control(uint32_t code, std::vector<int32_t> args = {}) {
        const android::sp<android::ITvManager> connection = android::TvManager::getITvManager();
        if (connection == nullptr) return android::DEAD_OBJECT;
        android::Parcel data, reply;
        for (const int32_t arg : args) data.writeInt32(arg);
        return android::IInterface::asBinder(connection)->transact(code, data, &reply);
    }

    std::unique_ptr<BinderWorld> world;
    std::unique_ptr<OutputCapture> out;
    std::vector<pid_t> children;
};

}  // namespace koral::test

#endif
