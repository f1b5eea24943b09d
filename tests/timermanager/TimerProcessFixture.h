// What the facade's process tests share: a private binder world, the
// captured output and the test service in a child process.
#ifndef TESTS_TIMERMANAGER_TIMERPROCESSFIXTURE_H
#define TESTS_TIMERMANAGER_TIMERPROCESSFIXTURE_H

#include <signal.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <binder/ProcessState.h>
#include <timermanager/TimerManager.h>

#include "BinderWorld.h"
#include "RecordingListener.h"
#include "TimerTestService.h"

namespace koral::test {

inline int occurrences(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) n++;
    return n;
}

// The test service in a child process, registered once the object is
// made; killed when it goes.
class ServiceChild {
public:
    ServiceChild() {
        ProcessLatch ready;
        mPid = forkChild([&] { return serveTimerManager(&ready); });
        registered = ready.wait() == 'r';
    }
    ~ServiceChild() { end(); }
    ServiceChild(const ServiceChild&) = delete;
    ServiceChild& operator=(const ServiceChild&) = delete;

    void end() {
        if (mPid <= 0) return;
        kill(mPid, SIGKILL);
        waitChild(mPid);
        mPid = -1;
    }

    bool registered = false;

private:
    pid_t mPid = -1;
};

class TimerProcessTest : public testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<BinderWorld>();
        out = std::make_unique<OutputCapture>();
        // Events and deaths arrive on the pool's threads.
        android::ProcessState::self()->startThreadPool();
    }

    void TearDown() override {
        if (HasFailure()) fprintf(stderr, "%s", out->text().c_str());
    }

    // A new connected facade with `listener` registered, or empty.
    static android::sp<android::TimerManager> connectWith(const android::sp<timercases::RecordingListener>& listener) {
        const android::sp<android::TimerManager> facade = android::TimerManager::connect();
        if (facade != nullptr) facade->setListener(listener);
        return facade;
    }

    // Asks the service to post an event to the client of connection `number`.
    static android::status_t control(uint32_t code, int32_t number, int32_t value) {
        const android::sp<android::ITimerManagerService> entry = android::TimerManager::getTimerManagerService();
        if (entry == nullptr) return android::DEAD_OBJECT;
        android::Parcel data, reply;
        data.writeInt32(number);
        data.writeInt32(value);
        return android::IInterface::asBinder(entry)->transact(code, data, &reply);
    }

    // Destroyed in reverse: the service before the capture and the world.
    std::unique_ptr<BinderWorld> world;
    std::unique_ptr<OutputCapture> out;
};

}  // namespace koral::test

#endif
