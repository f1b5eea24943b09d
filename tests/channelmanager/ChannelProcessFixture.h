// What the facade's process tests share: a private binder world, the
// captured output, the test service in a child process, and a listener
// that a test can wait on.
#ifndef TESTS_CHANNELMANAGER_CHANNELPROCESSFIXTURE_H
#define TESTS_CHANNELMANAGER_CHANNELPROCESSFIXTURE_H

#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <binder/ProcessState.h>
#include <channelmanager/ChannelManager.h>

#include "BinderWorld.h"
#include "ChannelTestService.h"

namespace koral::test {

enum Slot { kDeathSlot, kTemplateSlot };

struct Event {
    Slot slot;
    std::vector<int32_t> args;
};

class TestListener : public android::ChannelManagerListener {
public:
    void PostEvent_QvServiceDeadth(int32_t a, int32_t b, int32_t c) override { record(kDeathSlot, {a, b, c}); }
    void PostEvent_Template(int32_t a, int32_t b, int32_t c) override { record(kTemplateSlot, {a, b, c}); }

    bool waitFor(size_t count, int timeoutMs = 20000) {
        std::unique_lock<std::mutex> lock(mLock);
        return mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return mEvents.size() >= count; });
    }
    std::vector<Event> events() {
        std::lock_guard<std::mutex> lock(mLock);
        return mEvents;
    }

private:
    void record(Slot slot, std::vector<int32_t> args) {
        std::lock_guard<std::mutex> lock(mLock);
        mEvents.push_back({slot, std::move(args)});
        mChanged.notify_all();
    }

    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<Event> mEvents;
};

inline int occurrences(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) n++;
    return n;
}

class ChannelProcessTest : public testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<BinderWorld>();
        out = std::make_unique<OutputCapture>();
    }

    void TearDown() override {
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
        const pid_t pid = forkChild([&] { return serveChannelManager(&ready); });
        children.push_back(pid);
        EXPECT_EQ('r', ready.wait());
        return pid;
    }

    // A connected facade with a listener of its own.
    struct Client {
        android::sp<android::ChannelManager> facade;
        android::sp<TestListener> listener;
    };
    static Client connectClient() {
        Client client{android::ChannelManager::connect(), new TestListener()};
        if (client.facade != nullptr) client.facade->setListener(client.listener);
        return client;
    }

    // Events and deaths arrive on the pool's threads.
    static void startPool() { android::ProcessState::self()->startThreadPool(); }

    // Has the service post PostEvent_Template(a, b, c) on connection n.
    static android::status_t post(int32_t n, int32_t a, int32_t b, int32_t c) {
        const android::sp<android::IChannelManagerService> entry = android::ChannelManager::getChannelManagerService();
        if (entry == nullptr) return android::DEAD_OBJECT;
        android::Parcel data, reply;
        for (const int32_t arg : {n, a, b, c}) data.writeInt32(arg);
        return android::IInterface::asBinder(entry)->transact(CM_POST_TEMPLATE, data, &reply);
    }

    std::unique_ptr<BinderWorld> world;
    std::unique_ptr<OutputCapture> out;
    std::vector<pid_t> children;
};

}  // namespace koral::test

#endif
