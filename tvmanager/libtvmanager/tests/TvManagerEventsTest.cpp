// The facade as the client callback object, in one process: each event of
// the callback table reaches its listener slot with its arguments.
#include <gtest/gtest.h>

#include <mutex>
#include <utility>

#include <tvmanager/TvManager.h>

#include "ClientCases.h"
#include <wire/Wire.h>

namespace {

using namespace android;
using wire::Items;
using wire::itemOf;

// Stores a slot number with the arguments of a callback. The numbers are this test's own way of
// naming the methods and must match the slot column of the callback table.
class RecordingListener : public TvManagerListener {
public:
    std::vector<std::pair<int, Items>> events;

    void notify(int32_t a, int32_t b, int32_t c) override { record(0, a, b, c); }
    void PostEvent_DtvReadyPopupDialog(int32_t a, int32_t b, int32_t c) override { record(1, a, b, c); }
    void PostEvent_ScartMuteOsdMode(int32_t a, int32_t b, int32_t c) override { record(2, a, b, c); }
    void PostEvent_SignalUnlock(int32_t a, int32_t b, int32_t c) override { record(3, a, b, c); }
    void PostEvent_SignalLock(int32_t a, int32_t b, int32_t c) override { record(4, a, b, c); }
    void PostEvent_UnityEvent(int32_t a, int32_t b, int32_t c) override { record(5, a, b, c); }
    void PostEvent_ScreenSaverMode(int32_t a, int32_t b, int32_t c) override { record(6, a, b, c); }
    void PostEvent_PopupDialog(int32_t a, int32_t b, int32_t c) override { record(7, a, b, c); }
    // Has no row in the callback table; the test of the lost connection expects it when binderDied
    // runs.
    void PostEvent_QvServiceDeadth(int32_t a, int32_t b, int32_t c) override { record(8, a, b, c); }
    void PostEvent_4k2kHDMIDisablePip(int32_t a, int32_t b, int32_t c) override { record(9, a, b, c); }
    void PostEvent_4k2kHDMIDisablePop(int32_t a, int32_t b, int32_t c) override { record(10, a, b, c); }
    void PostEvent_4k2kHDMIDisableDualView(int32_t a, int32_t b, int32_t c) override { record(11, a, b, c); }
    void PostEvent_4k2kHDMIDisableTravelingMode(int32_t a, int32_t b, int32_t c) override { record(12, a, b, c); }
    void PostEvent_OFLDetNotify(uint32_t input, uint32_t bStable) override { record(13, input, bStable); }
    void PostEvent_SigalChangeLock(uint8_t w, uint8_t s, int16_t x, int16_t y, int16_t f, bool i) override {
        record(14, w, s, x, y, f, i);
    }
    void PostEvent_SigalChangeUnlock(uint8_t w, uint8_t s, int16_t x, int16_t y, int16_t f, bool i) override {
        record(15, w, s, x, y, f, i);
    }

private:
    template <typename... T>
    void record(int slot, const T&... values) {
        // Converts the arguments to wire items in the order given, so that the stored list can be
        // compared with a payload whatever the C++ types were.
        events.emplace_back(slot, Items{itemOf(values)...});
    }
};

// Sends one event into the facade through its own binder stub, as a service would. It expects
// NO_ERROR even when no listener is set, so dropping an event must not be reported as a failure.
void deliver(const sp<TvManager>& facade, const clientcases::ClientCase& event) {
    Parcel data, reply;
    data.writeInterfaceToken(ITvManagerClient::descriptor);
    wire::append(data, event.payload);
    testing::internal::CaptureStdout();  // keeps the trace lines of codes 14 to 16 off the test's output
    EXPECT_EQ(IInterface::asBinder(facade)->transact(event.code, data, &reply), NO_ERROR);
    testing::internal::GetCapturedStdout();
}

TEST(TvManagerEvents, EachCallbackReachesItsListenerSlot) {
    const sp<TvManager> facade = new TvManager();
    const sp<RecordingListener> listener = new RecordingListener();
    EXPECT_EQ(facade->setListener(listener), NO_ERROR);
    for (const auto& event : clientcases::cases()) {
        // Starting from an empty list makes the size check below meaningful: one entry means that
        // the event reached one slot and was not passed to a second one as well.
        listener->events.clear();
        deliver(facade, event);
        // Has to stop the test on failure, since the next lines read the first element.
        ASSERT_EQ(listener->events.size(), 1u) << "code " << event.code;
        EXPECT_EQ(listener->events[0].first, event.slot) << "code " << event.code;
        EXPECT_EQ(listener->events[0].second, event.payload) << "code " << event.code;
    }
}

// Covers both ways of having no listener: none set yet, and one removed by passing null. The list
// staying empty also shows that the event sent before setListener is not kept and delivered later.
TEST(TvManagerEvents, EventWithoutListenerIsDropped) {
    const sp<TvManager> facade = new TvManager();
    const sp<RecordingListener> listener = new RecordingListener();
    deliver(facade, clientcases::cases()[0]);
    facade->setListener(listener);
    facade->setListener(nullptr);
    deliver(facade, clientcases::cases()[0]);
    EXPECT_TRUE(listener->events.empty());
}

TEST(TvManagerEvents, DeathOfTheConnectionRaisesSlotEightWithZeros) {
    const sp<TvManager> facade = new TvManager();
    const sp<RecordingListener> listener = new RecordingListener();
    facade->setListener(listener);
    // Calls the death notification directly, without a real connection that could be lost. The
    // test passes an empty weak pointer, so the handler has to work without knowing which binder
    // died.
    facade->binderDied(wp<IBinder>());
    ASSERT_EQ(listener->events.size(), 1u);
    EXPECT_EQ(listener->events[0].first, 8);
    EXPECT_EQ(listener->events[0].second, (Items{wire::W(0), wire::W(0), wire::W(0)}));
    // After the notification the static accessor must give null and not a proxy to the dead
    // service.
    EXPECT_EQ(TvManager::getTvManager(), nullptr);
}

// Without a connection the requests that return bool must give false. The last two return nothing,
// so for them the test requires just that the call comes back.
TEST(TvManagerEvents, InstanceRequestsWithoutConnectionReturnTheirDefaults) {
    const sp<TvManager> facade = new TvManager();
    EXPECT_FALSE(facade->setVideoExMute(true, 1, 2, 3));
    EXPECT_FALSE(facade->setOfflineDetEnable(true));
    EXPECT_FALSE(facade->setAVoutEnable(1, 2, 3));
    facade->setLedFlashOption(1, 2, 3);
    facade->uart_Connect(1, 2);
}

}  // namespace
