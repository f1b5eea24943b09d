// The facade in one process, as the client callback object and without a
// connection: events reach their listener slots, and every request answers
// its default without sending or printing anything.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <scanmanagerimpl/ScanManagerImpl.h>

#include "WireCases.h"
#include <wire/Wire.h>

namespace {

using namespace android;
using wire::Items;
using wire::W;

// Keeps a pair for each event: 0 for PostEvent_Template or 1 for PostEvent_QvServiceDeadth, then
// the three arguments, so one list shows kind, order and content.
class RecordingListener : public ScanManagerImplListener {
public:
    std::vector<std::pair<int, Items>> events;
    void PostEvent_Template(int32_t a, int32_t b, int32_t c) override { events.push_back({0, {W(a), W(b), W(c)}}); }
    void PostEvent_QvServiceDeadth(int32_t a, int32_t b, int32_t c) override {
        events.push_back({1, {W(a), W(b), W(c)}});
    }
};

// Plays the service's part: it writes the token the stub checks, appends the payload and calls
// transact() on the facade's own binder, so an event takes the full route through onTransact().
status_t deliver(const sp<ScanManagerImpl>& facade, uint32_t code, const Items& payload) {
    Parcel data, reply;
    data.writeInterfaceToken(String16("koral.IScanManagerImplClient"));
    wire::append(data, payload);
    return IInterface::asBinder(facade)->transact(code, data, &reply);
}

TEST(ScanManagerImplEvents, TheEventReachesSlotZero) {
    const sp<ScanManagerImpl> facade = new ScanManagerImpl();
    const sp<RecordingListener> listener = new RecordingListener();
    EXPECT_EQ(facade->setListener(listener), NO_ERROR);
    EXPECT_EQ(deliver(facade, 1, {W(4), W(-5), W(6)}), NO_ERROR);
    // ASSERT ends the test on a wrong size, because the lines below index the first element.
    ASSERT_EQ(listener->events.size(), 1u);
    EXPECT_EQ(listener->events[0].first, 0);
    EXPECT_EQ(listener->events[0].second, (Items{W(4), W(-5), W(6)}));
}

// Covers two ways of having no listener: none set yet, and one set and then removed. Both
// transactions still report NO_ERROR, so the sender is not told that its event was dropped.
TEST(ScanManagerImplEvents, EventWithoutListenerIsDropped) {
    const sp<ScanManagerImpl> facade = new ScanManagerImpl();
    const sp<RecordingListener> listener = new RecordingListener();
    EXPECT_EQ(deliver(facade, 1, {W(1), W(2), W(3)}), NO_ERROR);
    facade->setListener(listener);
    facade->setListener(nullptr);
    EXPECT_EQ(deliver(facade, 1, {W(1), W(2), W(3)}), NO_ERROR);
    EXPECT_TRUE(listener->events.empty());
}

TEST(ScanManagerImplEvents, UnknownCodeCallsNoListener) {
    const sp<ScanManagerImpl> facade = new ScanManagerImpl();
    const sp<RecordingListener> listener = new RecordingListener();
    facade->setListener(listener);
    testing::internal::CaptureStdout();
    EXPECT_EQ(deliver(facade, 2, {W(1), W(2), W(3)}), UNKNOWN_TRANSACTION);
    // Looks for part of the line only; the client wire test compares the whole of it.
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Receive unknown code(00000002)"), std::string::npos);
    EXPECT_TRUE(listener->events.empty());
}

TEST(ScanManagerImplEvents, DeathOfTheConnectionRaisesSlotOneWithZeros) {
    const sp<ScanManagerImpl> facade = new ScanManagerImpl();
    const sp<RecordingListener> listener = new RecordingListener();
    facade->setListener(listener);
    // binderDied() ignores its argument, so an empty weak pointer will do. The listener is told
    // even though no connection was stored.
    facade->binderDied(wp<IBinder>());
    ASSERT_EQ(listener->events.size(), 1u);
    EXPECT_EQ(listener->events[0].first, 1);
    EXPECT_EQ(listener->events[0].second, (Items{W(0), W(0), W(0)}));
}

// A facade made with new rather than connect() has an empty connection slot, so each request must
// take its fallback path. Output is captured around the whole run, and one stray line from any
// call would fail the check near the end.
TEST(ScanManagerImplDefaults, WithoutAConnectionNothingIsSentOrPrinted) {
    const sp<ScanManagerImpl> t = new ScanManagerImpl();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(t->getSmartScanMode());
    EXPECT_FALSE(t->isScanning());
    t->setSmartScanMode(true);
    EXPECT_FALSE(t->UpdateSameProgram(true));
    EXPECT_FALSE(t->setAutoTuningEnd());
    EXPECT_FALSE(t->setAutoTuningPause());
    EXPECT_FALSE(t->setAutoTuningResume());
    EXPECT_FALSE(t->setAutoTuningStart(500000, 45200, 876250, 0));
    t->setManualTuningEnd();
    EXPECT_FALSE(t->setManualTuningStart(1, 2, 3));
    t->startNtscDirectTune(1, 2);
    EXPECT_EQ(t->getCurrentFrequency(), 0);
    EXPECT_EQ(t->getAtvProgramInfo(1, 2), 0);
    EXPECT_FALSE(t->setAtvProgramInfo(1, 2, 3));
    // A marked value goes in, since an empty string could not show whether the call had left it
    // alone.
    String8 name("stale");
    t->getAtvStationName(1, name);
    EXPECT_EQ(scancases::text(name), "stale");
    EXPECT_FALSE(t->setAtvStationName(1, String8("x")));
    EXPECT_EQ(t->getProgramControl(1, 2, 3), 0);
    EXPECT_FALSE(t->setProgramControl(1, 2, 3));
    EXPECT_EQ(t->commondCmd(1, 2, 3), 0);
    AtvProgramData d = scancases::atvRecord();
    t->getAtvProgramMiscInfo(1, d);
    // Checks the record against the values it was built with, so a field changed by the getter
    // would show up.
    scancases::expectAtvRecord(d);
    EXPECT_FALSE(t->setAtvProgramMiscInfo(1, d));
    EXPECT_EQ(t->getNtscAntenna(), 0);
    EXPECT_FALSE(t->setNtscAntenna(1));
    EXPECT_FALSE(t->connectDatabase(1));
    // The count is 77 beforehand, so a reset to 0 would be seen.
    const auto info = scancases::markedRegions();
    t->getRegionNetworks(*info);
    EXPECT_EQ(info->networkRegionsCount, 77);
    EXPECT_FALSE(t->pauseScan());
    EXPECT_FALSE(t->resumeScan());
    EXPECT_FALSE(t->setBandwidth(8));
    t->startAutoScan();
    t->startAutoUpdateScan();
    EXPECT_FALSE(t->startFullScan());
    EXPECT_FALSE(t->startManualScan());
    t->startStandbyScan();
    EXPECT_FALSE(t->stopScan());
    // Both pass-through calls share these parcels, so the size check at the end covers the two of
    // them.
    Parcel request, reply;
    request.writeInterfaceToken(String16("koral.IScanManagerImpl"));
    EXPECT_EQ(t->_getRegionInfo(request, &reply), -1);
    EXPECT_EQ(t->getDefaultHomingChannelFrequency(), 0);
    EXPECT_EQ(t->getDefaultNetworkId(), 0);
    t->setCableOperator(1);
    EXPECT_FALSE(t->setScanParam(6875, 2, 0, 0, -1, false));
    EXPECT_FALSE(t->startQuickScan());
    EXPECT_FALSE(t->resolveConflictLcn());
    EXPECT_FALSE(t->setRegion(String8("GBR"), 1, 2, 3));
    t->setDebugMode(true);
    EXPECT_FALSE(t->setDvbsScanParam(request, &reply));
    // Returns at its null check, without closing anything.
    t->disconnect();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(reply.dataSize(), 0u);
}

}  // namespace
