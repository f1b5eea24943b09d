// What the timer manager facade's process tests add to the shared fixture:
// the test service, the binder pool from the start, a facade connected with
// a listener, and the controls that drive the service.
#ifndef TESTS_TIMERMANAGER_TIMERPROCESSFIXTURE_H
#define TESTS_TIMERMANAGER_TIMERPROCESSFIXTURE_H

#include <timermanager/TimerManager.h>
#include <wire/ServiceProcessTest.h>

#include "RecordingListener.h"
#include "TimerTestService.h"

namespace koral::test {

using wire::logLine;
using wire::occurrences;

class TimerProcessTest : public wire::ServiceProcessTest<serveTimerManager> {
protected:
    void SetUp() override {
        ServiceProcessTest::SetUp();
        startPool();
    }

    // A new connected facade with `listener` registered, or empty.
    static android::sp<android::TimerManager> connectWith(const android::sp<timercases::RecordingListener>& listener) {
        const android::sp<android::TimerManager> facade = android::TimerManager::connect();
        if (facade != nullptr) facade->setListener(listener);
        return facade;
    }

    // Asks the service to post an event to the client of connection `number`.
    static android::status_t control(uint32_t code, int32_t number, int32_t value) {
        return wire::control(android::TimerManager::getTimerManagerService(), code, {number, value});
    }
};

}  // namespace koral::test

#endif
