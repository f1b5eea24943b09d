// Scans through the real client libraries: started on the scan manager,
// reported through every connected player client, ending with the lists
// filled.
#include <wire/Wire.h>

#include "TvSimTestSupport.h"

using android::ChannelManager;
using android::ScanManagerImpl;
using android::sp;

namespace koral::test {
namespace {

// Both lists start empty, so each channel counted later was put there by a scan. 5 ATV steps give
// 20 % per event and 4 DTV steps 25 %. The DTV finds are two TV services, one radio and one data;
// the third ATV find lies above the range scanned.
const char* const kScanTv = R"({"channels": {"atv": [], "dtv": []},
    "scan": {"stepMs": 20, "atvSteps": 5, "dtvSteps": 4,
             "atvFinds": [{"number": 1, "frequency": 48250}, {"number": 2, "frequency": 503250},
                          {"number": 3, "frequency": 900000}],
             "dtvFinds": [{"number": 1, "frequency": 474000}, {"number": 2, "frequency": 474000},
                          {"number": 3, "frequency": 474000, "serviceType": 2},
                          {"number": 4, "frequency": 522000, "serviceType": 3}]}})";

// Percent, frequency and the running flag of each ATV event, in order.
void expectAtvProgress(const std::vector<playertest::RecordedEvent>& events, int32_t start, int32_t end) {
    // A failed ASSERT leaves only this function and the calling test goes on. Here it keeps the
    // loop from running over a wrong number of events.
    ASSERT_EQ(5u, events.size());
    for (size_t k = 1; k <= events.size(); ++k) {
        const playertest::RecordedEvent& e = events[k - 1];
        EXPECT_EQ("PostEvent_AtvAutoTuning", e.operation);
        EXPECT_EQ(int32_t(20 * k), word(e, 0));
        // The frequency moves evenly from start to end. From 45200 to 876250 the first event has
        // 45200 + 831050 / 5 = 211410, and the fifth has the end itself.
        EXPECT_EQ(int32_t(start + int64_t(end - start) * k / 5), word(e, 1));
        // The flag drops to 0 in the last event only, which is how a client sees that the scan is
        // over.
        EXPECT_EQ(k < 5 ? 1 : 0, word(e, 4));
    }
}

TEST_F(TvSimTest, AtvScanPostsProgressInOrderThenFillsTheList) {
    ASSERT_TRUE(start(kScanTv));
    const Player p = connectPlayer();
    const sp<ScanManagerImpl> scan = ScanManagerImpl::connect();
    const sp<ChannelManager> channels = ChannelManager::connect();
    ASSERT_NE(nullptr, p.player);
    ASSERT_NE(nullptr, scan);
    ASSERT_NE(nullptr, channels);
    // Shows that the list is empty before the scan, so the 2 counted afterwards comes from it.
    EXPECT_EQ(0, channels->getProgramCount(1));

    EXPECT_TRUE(scan->setAutoTuningStart(500000, 45200, 876250, 0));
    ASSERT_TRUE(p.listener->waitFor(5));
    expectAtvProgress(p.listener->events(), 45200, 876250);
    // The agent's end condition: past 99 % or past 876250 kHz.
    EXPECT_GT(word(p.listener->events().back(), 0), 99);
    EXPECT_EQ(2, channels->getProgramCount(1));  // 900000 kHz lies beyond the scan
    EXPECT_FALSE(scan->isScanning());
    // Ending a scan that has already finished by itself still succeeds.
    EXPECT_TRUE(scan->setAutoTuningEnd());
}

TEST_F(TvSimTest, DtvScanEndsWithScanEndThenFillsTheList) {
    ASSERT_TRUE(start(kScanTv));
    const Player p = connectPlayer();
    const sp<ScanManagerImpl> scan = ScanManagerImpl::connect();
    const sp<ChannelManager> channels = ChannelManager::connect();
    ASSERT_NE(nullptr, scan);
    ASSERT_NE(nullptr, channels);

    scan->startAutoScan();
    ASSERT_TRUE(p.listener->waitFor(4));
    const std::vector<playertest::RecordedEvent> events = p.listener->events();
    ASSERT_EQ(4u, events.size());
    for (size_t k = 1; k <= 4; ++k) {
        EXPECT_EQ("PostEvent_DtvAutoTuning", events[k - 1].operation);
        EXPECT_EQ(k < 4 ? 1 : 8, word(events[k - 1], 0));  // STATUS_AUTOTUNING_PROGRESS, then STATUS_SCAN_END
        // DTV events carry the percentage in word 2, where ATV events have it in word 0.
        EXPECT_EQ(int32_t(25 * k), word(events[k - 1], 2));
    }
    EXPECT_EQ(2, word(events.back(), 3));  // TV, radio and data services found
    EXPECT_EQ(1, word(events.back(), 4));
    EXPECT_EQ(1, word(events.back(), 5));
    // The services of all types go into the one DTV list, 2 + 1 + 1; the next line counts the
    // radio service alone.
    EXPECT_EQ(4, channels->getProgramCount(2));
    EXPECT_EQ(1, channels->getProgramCount(4));
    EXPECT_TRUE(channels->changeToFirstService(1, 4));
    EXPECT_EQ(1, currentProgram(channels).number);
}

TEST_F(TvSimTest, TwoClientsReceiveTheSameEvents) {
    ASSERT_TRUE(start(kScanTv));
    // Both clients connect before the scan starts, so neither can miss its first event.
    const Player first = connectPlayer();
    const Player second = connectPlayer();
    const sp<ScanManagerImpl> scan = ScanManagerImpl::connect();
    ASSERT_NE(nullptr, scan);
    EXPECT_TRUE(scan->setAutoTuningStart(500000, 100000, 600000, 0));
    // Each client has its own listener, and one having all its events says nothing about the
    // other. Both are waited for before either is compared.
    ASSERT_TRUE(first.listener->waitFor(5));
    ASSERT_TRUE(second.listener->waitFor(5));
    expectAtvProgress(first.listener->events(), 100000, 600000);
    expectAtvProgress(second.listener->events(), 100000, 600000);
}

TEST_F(TvSimTest, EndlessScanNeverEndsAndStopsWhenAsked) {
    ASSERT_TRUE(start(R"({"scan": {"stepMs": 20, "atvSteps": 3, "endless": true}})"));
    const Player p = connectPlayer();
    const sp<ScanManagerImpl> scan = ScanManagerImpl::connect();
    const sp<ChannelManager> channels = ChannelManager::connect();
    ASSERT_NE(nullptr, scan);
    ASSERT_NE(nullptr, channels);
    // The scenario gives no channel lists, so the count is read here and not assumed to be 0.
    const int32_t before = channels->getProgramCount(1);

    EXPECT_TRUE(scan->setAutoTuningStart(500000, 45200, 876250, 0));
    // The first two of three steps, 33 and 66 %, take the scan to the point just before its end.
    ASSERT_TRUE(p.listener->waitFor(2));
    EXPECT_TRUE(scan->isScanning());
    EXPECT_TRUE(scan->setAutoTuningEnd());
    EXPECT_FALSE(scan->isScanning());
    // A scan that is stopped adds no channels.
    EXPECT_EQ(before, channels->getProgramCount(1));

    // The next scan, no longer endless, shows that the first posted nothing more.
    ASSERT_EQ("ok", tv->control("scan-endless off"));
    EXPECT_TRUE(scan->setAutoTuningStart(500000, 45200, 876250, 0));
    // The listener still holds the two events of the first scan, so 5 means three new ones.
    ASSERT_TRUE(p.listener->waitFor(5));
    const std::vector<playertest::RecordedEvent> events = p.listener->events();
    ASSERT_EQ(5u, events.size());
    // Percentages are rounded down: 100 / 3 is 33 and 200 / 3 is 66. A late event from the first
    // scan would stand between the second and third values or raise the count to 6.
    const int32_t expected[] = {33, 66, 33, 66, 100};
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(expected[i], word(events[i], 0)) << i;
}

TEST_F(TvSimTest, DvbcScanParametersAreKept) {
    ASSERT_TRUE(start("{}"));
    const sp<ScanManagerImpl> scan = ScanManagerImpl::connect();
    ASSERT_NE(nullptr, scan);
    // Before any call the parameters are null, so the values found below must come from
    // setScanParam.
    EXPECT_NE(std::string::npos, tv->stateJson().find("\"dvbcScanParam\":null"));
    EXPECT_TRUE(scan->setScanParam(6875, 2, 0, 0, -1, false));
    // The search needs this exact text. The keys stand in alphabetical order and not in the order
    // of the arguments: 6875 is passed first and appears last.
    EXPECT_NE(std::string::npos,
              tv->stateJson().find("\"dvbcScanParam\":{\"constellation\":2,\"endFrequency\":0,\"networkId\":-1,"
                                   "\"nitFrequency\":0,\"persistNitCableInfo\":false,\"symbolRate\":6875}"))
        << tv->stateJson();
    EXPECT_TRUE(scan->startFullScan());
    // Asked right after the start, while the scan still has steps to go. It has to be running here
    // for the stop below to prove anything.
    EXPECT_TRUE(scan->isScanning());
    EXPECT_TRUE(scan->stopScan());
    EXPECT_FALSE(scan->isScanning());
}

}  // namespace
}  // namespace koral::test
