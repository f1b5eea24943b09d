// What the TV manager facade's process tests add to the shared fixture: the
// test service, a listener that a test can wait on, and the control codes
// sent on the class-wide connection.
#ifndef TESTS_TVMANAGER_TVPROCESSFIXTURE_H
#define TESTS_TVMANAGER_TVPROCESSFIXTURE_H

#include <initializer_list>

#include <tvmanager/TvManager.h>
#include <wire/ServiceProcessTest.h>

#include "TvTestService.h"

namespace koral::test {

using wire::DeathWatch;
using wire::logLine;
using wire::occurrences;

// Records every event with its slot; a test waits for a number of them.
class TestListener : public android::TvManagerListener, public wire::EventLog {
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
};

// An event's words as the listener records them.
inline wire::Items words(std::initializer_list<int32_t> values) {
    return wire::Items(values.begin(), values.end());
}

class TvProcessTest : public wire::ServiceProcessTest<serveTvManager> {
protected:
    // Sends a control code to the service on the class-wide connection.
    static android::status_t control(uint32_t code, std::initializer_list<int32_t> args = {}) {
        return wire::control(android::TvManager::getITvManager(), code, args);
    }
};

// A test with the service from the start, and the pool started after it.
class TvServiceTest : public TvProcessTest {
protected:
    void SetUp() override {
        TvProcessTest::SetUp();
        service = startService();
        startPool();
    }

    pid_t service = -1;
};

}  // namespace koral::test

#endif
