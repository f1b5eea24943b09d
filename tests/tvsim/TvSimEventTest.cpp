// Events on demand, scans ended from outside or given step by step, the
// timeline, and the JSON trace.
#include <fstream>
#include <thread>

#include <channelmanager/ChannelManagerListener.h>
#include <nlohmann/json.hpp>

#include "TvSimTestSupport.h"

using android::ChannelManager;
using android::ScanManagerImpl;
using android::sp;

namespace koral::test {
namespace {

// The channel manager's events, as its listener gets them.
class ChannelListener : public android::ChannelManagerListener {
public:
    // Ignored, so that mValues holds nothing but template events.
    void PostEvent_QvServiceDeadth(int32_t, int32_t, int32_t) override {}
    // Keeps the latest event alone: a second one overwrites the first, so a test that posts
    // several has to wait between them. Events may be delivered on another thread than the one
    // that waits, hence the lock.
    void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        std::lock_guard<std::mutex> hold(mLock);
        mValues = {nEvt, ext1, ext2};
        mChanged.notify_all();
    }
    // Waits up to 20 s for an event and returns its three values, or an empty vector if none came,
    // so the caller's comparison fails instead of the test hanging. The values are not cleared: a
    // later call returns at once with the last ones.
    std::vector<int32_t> waitValues() {
        std::unique_lock<std::mutex> hold(mLock);
        // The condition is checked before sleeping, so an event that arrived ahead of this call is
        // not missed.
        mChanged.wait_for(hold, std::chrono::seconds(20), [&] { return !mValues.empty(); });
        return mValues;
    }

private:
    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<int32_t> mValues;
};

// The payload goes in as FIELD=VALUE pairs or as plain values in order, the event as a name or a
// code. The number after "ok" counts the clients it was posted to: 1 for the player connected
// here, 0 for the timer manager at the end.
TEST_F(TvSimTest, EventVerbPostsAnyEventWithItsPayload) {
    ASSERT_TRUE(start("{}", {.split = true}));
    const Player p = connectPlayer();
    ASSERT_NE(nullptr, p.player);
    EXPECT_EQ("ok 1", tv->control("event player EVENT_DTV_AUTO_TUNING_SCAN_INFO enScanStatus=7 "
                                  "u8ScanPercentageNum=40 u32CurrFrequency=900000 ext2=3"));
    EXPECT_EQ("ok 1", tv->control("event player 7 11 12"));  // EVENT_SIGNAL_LOCK by its code
    EXPECT_EQ("ok 1", tv->control("event player EVENT_PVR_NOTIFY_RECORD_TIME 99"));
    // The listener fills independently of the control answers, so without this wait events[2]
    // might not exist yet.
    ASSERT_TRUE(p.listener->waitFor(3));
    const auto events = p.listener->events();
    EXPECT_EQ("PostEvent_DtvAutoTuning", events[0].operation);
    // A word's index is the field's place in the event's field list: enScanStatus is word 0,
    // u8ScanPercentageNum word 2, u32CurrFrequency word 8, u32UsrData word 9 and ext2 word 10.
    EXPECT_EQ(7, word(events[0], 0));
    EXPECT_EQ(40, word(events[0], 2));
    EXPECT_EQ(900000, word(events[0], 8));
    EXPECT_EQ(0, word(events[0], 9));  // a field left out is 0
    EXPECT_EQ(3, word(events[0], 10));
    EXPECT_EQ("PostEvent_SignalLock", events[1].operation);
    EXPECT_EQ(11, word(events[1], 0));
    EXPECT_EQ(12, word(events[1], 1));
    EXPECT_EQ("PostEvent_PvrRecordTime", events[2].operation);
    EXPECT_EQ(99, word(events[2], 0));

    const sp<ChannelManager> channels = ChannelManager::connect();
    const sp<ChannelListener> listener = new ChannelListener();
    ASSERT_NE(nullptr, channels);
    // Must come before the event, which is posted once: with no listener in place waitValues would
    // run to its time limit.
    channels->setListener(listener);
    EXPECT_EQ("ok 1", tv->control("event channelManager EVENT_NOTIFY_TEMPLATE 5 6 7"));
    EXPECT_EQ((std::vector<int32_t>{5, 6, 7}), listener->waitValues());
    EXPECT_EQ("ok 0", tv->control("event timerManager EVENT_POWER_OFF 1 2 3"));  // nobody connected
}

TEST_F(TvSimTest, EventVerbRefusesUnknownEventsAndBadPayloads) {
    ASSERT_TRUE(start("{}"));
    // Answers are compared whole, so a reworded message or a changed field list in the simulator
    // needs the same change here. The range cases sit just past the limit: 256 for an unsigned
    // byte, 128 for a signed one.
    const std::pair<const char*, const char*> cases[] = {
        {"event radio 1", "error event: unknown service radio (one of tvManager, player, scanManager, "
                          "channelManager, timerManager); usage: event SERVICE NAME-OR-CODE [ARG...]"},
        {"event player", "error event: missing arguments; usage: event SERVICE NAME-OR-CODE [ARG...]"},
        {"event player EVENT_NONE", "error event: no event EVENT_NONE of player (a name or code of its client "
                                    "interface)"},
        {"event tvManager 99", "error event: no event 99 of tvManager (a name or code of its client interface)"},
        {"event tvManager EVENT_NOTIFY_SCAN",
         "error event: EVENT_NOTIFY_SCAN (2) is a code of tvManager's client interface that the service never "
         "sends: no operation of the interface carries it"},
        {"event tvManager 2",
         "error event: EVENT_NOTIFY_SCAN (2) is a code of tvManager's client interface that the service never "
         "sends: no operation of the interface carries it"},
        {"event player EVENT_SIGNAL_LOCK 1 2 3", "error event: EVENT_SIGNAL_LOCK takes at most 2 values"},
        {"event player EVENT_SIGAL_CHANGE_LOCK 256", "error event: value 1 is an integer from 0 to 255, not 256"},
        {"event player EVENT_DTV_AUTO_TUNING_SCAN_INFO percent=5",
         "error event: no field percent in EVENT_DTV_AUTO_TUNING_SCAN_INFO (enScanStatus, u8CurrRFCh, "
         "u8ScanPercentageNum, u16DTVSrvCount, u16RadioSrvCount, u16DataSrvCount, u16SignalQuality, "
         "u16SignalStrength, u32CurrFrequency, u32UsrData, ext2)"},
        {"event player EVENT_ATV_AUTO_TUNING_SCAN_INFO u8Percent=128",
         "error event: u8Percent is an integer from -128 to 127, not 128"},
        {"event player EVENT_ATV_AUTO_TUNING_SCAN_INFO u8Percent",
         "error event: u8Percent is not FIELD=VALUE (the fields of EVENT_ATV_AUTO_TUNING_SCAN_INFO: u8Percent, "
         "u32FrequencyKHz, u16ScannedChannelNum, u16CurScannedChannel, bIsScaningEnable, ext2)"},
        {"event player EVENT_ATV_AUTO_TUNING_SCAN_INFO u8Percent=1 u8Percent=2",
         "error event: u8Percent is given twice"},
        {"event player EVENT_HBBTV_UI_EVENT ext2=1 eEvent=3 ext2=1", "error event: ext2 is given twice"},
        {"event player EVENT_HBBTV_UI_EVENT aU32Param[9]=x",
         "error event: aU32Param[9] is an integer from 0 to 4294967295, not x"},
    };
    for (const auto& [line, answer] : cases) EXPECT_EQ(answer, tv->control(line)) << line;
}

// An endless scan holds back its last event, so three steps give two events and then silence until
// something ends the scan.
const char* const kEndlessScans = R"({"scan": {"stepMs": 20, "atvSteps": 3, "dtvSteps": 3, "endless": true}})";

// The listener's count runs through the whole test: 2 events from the stalled DTV scan, the 3rd
// from scan-end, 2 more from the stalled ATV scan, the 6th when endless is switched off. Refused
// verbs add none.
TEST_F(TvSimTest, ScanEndEndsTheRunningScanWithItsStatus) {
    ASSERT_TRUE(start(kEndlessScans));
    const Player p = connectPlayer();
    const sp<ScanManagerImpl> scan = ScanManagerImpl::connect();
    ASSERT_NE(nullptr, scan);
    EXPECT_EQ("error scan-end: no scan is running", tv->control("scan-end"));
    scan->startAutoScan();
    ASSERT_TRUE(p.listener->waitFor(2));  // the endless scan stops before its last event
    EXPECT_EQ("ok", tv->control("scan-end 7"));
    ASSERT_TRUE(p.listener->waitFor(3));
    // The verb's STATUS arrives as word 0 of a closing event whose percentage, word 2, is 100.
    EXPECT_EQ(7, word(p.listener->events()[2], 0));
    EXPECT_EQ(100, word(p.listener->events()[2], 2));
    EXPECT_FALSE(scan->isScanning());
    // No scan is running at this point, yet the answer is about STATUS: the argument is checked
    // before the scan is looked for.
    EXPECT_EQ("error scan-end: STATUS is an integer from 0 to 4294967295, not -1; usage: scan-end [STATUS]",
              tv->control("scan-end -1"));

    EXPECT_TRUE(scan->setAutoTuningStart(500000, 45200, 876250, 0));
    ASSERT_TRUE(p.listener->waitFor(5));
    // The refusal leaves the ATV scan running, which the next verb relies on.
    EXPECT_EQ("error scan-end: the events of an ATV scan have no status", tv->control("scan-end 8"));
    EXPECT_EQ("ok", tv->control("scan-endless off"));  // also ends the scan already running
    ASSERT_TRUE(p.listener->waitFor(6));
    // In an ATV event word 0 is the percentage and word 4 the scanning flag, 0 in the event that
    // ends the scan.
    EXPECT_EQ(100, word(p.listener->events()[5], 0));
    EXPECT_EQ(0, word(p.listener->events()[5], 4));
    EXPECT_FALSE(scan->isScanning());
}

// With atvEvents and dtvEvents the scenario spells out the events itself, and the scan is over
// after the last one listed. Values left out are filled in: the first ATV event comes with
// scanning 1, and the last DTV event with status 8, not the 7 of the event before it.
TEST_F(TvSimTest, ScenarioGivesTheScanEventsStepByStep) {
    ASSERT_TRUE(start(R"({"scan": {"stepMs": 20,
        "atvEvents": [{"percent": 50, "frequency": 880000}, {"percent": 60, "frequency": 500000, "scanning": false}],
        "dtvEvents": [{"status": 8, "percent": 30, "frequency": 474000}, {"status": 7}, {"percent": 100}]}})"));
    const Player p = connectPlayer();
    const sp<ScanManagerImpl> scan = ScanManagerImpl::connect();
    ASSERT_NE(nullptr, scan);
    EXPECT_TRUE(scan->setAutoTuningStart(500000, 45200, 876250, 0));
    // Both ATV events have to be in before the DTV scan starts, or the indexes 0 to 4 used below
    // would not be certain.
    ASSERT_TRUE(p.listener->waitFor(2));
    scan->startAutoScan();
    ASSERT_TRUE(p.listener->waitFor(5));
    const auto e = p.listener->events();
    // Picks the words at the given places out of one event: words(2, {0, 2, 8}) gives {8, 30,
    // 474000}.
    const auto words = [&](size_t event, std::vector<size_t> at) {
        std::vector<int32_t> values;
        for (const size_t i : at) values.push_back(word(e[event], i));
        return values;
    };
    EXPECT_EQ((std::vector<int32_t>{50, 880000, 1}), words(0, {0, 1, 4}));  // percent, frequency, scanning
    EXPECT_EQ((std::vector<int32_t>{60, 500000, 0}), words(1, {0, 1, 4}));
    EXPECT_EQ((std::vector<int32_t>{8, 30, 474000}), words(2, {0, 2, 8}));  // status, percent, frequency
    EXPECT_EQ(7, word(e[3], 0));
    EXPECT_EQ((std::vector<int32_t>{8, 100}), words(4, {0, 2}));
    EXPECT_FALSE(scan->isScanning());
}

// The entries act by their own conditions, not in list order: the last one, at 0 ms, comes first.
// An "after" entry without a count acts on the first such request, as setCountry shows; the one
// with count 2 lets the first startAutoScan pass.
TEST_F(TvSimTest, TimelineActsAtItsTimesAndAfterItsRequests) {
    ASSERT_TRUE(start(R"({"scan": {"stepMs": 20, "dtvSteps": 5, "endless": true}, "timeline": [
        {"after": {"service": "scanManager", "operation": "startAutoScan", "count": 2}, "do": "scan-end 7"},
        {"after": {"service": "player", "operation": "setCountry"}, "do": "event player EVENT_SIGNAL_LOCK 4 5"},
        {"atMs": 0, "do": "refuse-source 23"}]})"));
    // The refusal has to be in force before source 23 is tried, and this line shows that the entry
    // has been run.
    EXPECT_TRUE(tv->waitForLine("tvsim: timeline refuse-source 23\n"));
    EXPECT_FALSE(android::TvManager::setInputSource(23));
    const Player p = connectPlayer();
    const sp<ScanManagerImpl> scan = ScanManagerImpl::connect();
    ASSERT_NE(nullptr, scan);
    EXPECT_TRUE(p.player->setCountry(9));
    ASSERT_TRUE(p.listener->waitFor(1));
    EXPECT_EQ("PostEvent_SignalLock", p.listener->events()[0].operation);
    // Endless keeps this scan from finishing by itself, so a closing status of 7 can only come
    // from the timeline's scan-end.
    scan->startAutoScan();
    scan->stopScan();
    scan->startAutoScan();  // the second: the scan ends with status 7
    EXPECT_TRUE(tv->waitForLine("tvsim: timeline scan-end 7\n"));
    // Looks at the newest event, because how many steps the scans post before scan-end cuts in is
    // not fixed. back() needs a non-empty list, which the wait for the signal lock event has
    // ensured.
    const auto endedWithSeven = [&] {
        const auto events = p.listener->events();
        return events.back().operation == "PostEvent_DtvAutoTuning" && word(events.back(), 0) == 7;
    };
    // The printed line may precede the event's delivery, so this polls for up to 400 times 50 ms,
    // 20 s.
    for (int i = 0; i < 400 && !endedWithSeven(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(endedWithSeven());
    EXPECT_FALSE(scan->isScanning());
}

TEST_F(TvSimTest, TimelineQuitEndsTheSimulatorWithNoClientAround) {
    ASSERT_TRUE(start(R"({"timeline": [{"after": {"service": "player", "operation": "setCountry"}, "do": "quit"}]})"));
    // The result is ignored, since the request that triggers the quit may itself fail; the exit
    // status is what counts.
    connectPlayer().player->setCountry(9);  // may go unanswered: the simulator is ending
    EXPECT_EQ(0, tv->waitExit());
}

TEST_F(TvSimTest, JsonTraceHasALinePerRequestAndPerEvent) {
    const std::string trace = world->dir() + "/trace.json";
    ASSERT_TRUE(start("{}", {.traceJson = trace}));
    const Player p = connectPlayer();
    EXPECT_TRUE(p.player->setCountry(9));
    EXPECT_EQ("ok 1", tv->control("event player EVENT_SIGNAL_LOCK 4 5"));
    // Stopped before the file is read, so that no line is still to be written.
    EXPECT_EQ(0, tv->stop());
    std::ifstream in(trace);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    // The connect, setCountry and the event make three lines; the control verb leaves no line of
    // its own.
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("PlayerImpl", lines[0]["service"]);
    EXPECT_EQ("connect", lines[0]["request"]);
    EXPECT_EQ("setCountry", lines[1]["request"]);
    EXPECT_EQ(nlohmann::json::array({9}), lines[1]["args"]);
    EXPECT_EQ(nlohmann::json::array({1}), lines[1]["result"]);  // true
    EXPECT_EQ("EVENT_SIGNAL_LOCK", lines[2]["event"]);
    EXPECT_EQ(nlohmann::json::array({4, 5}), lines[2]["args"]);
    // An event's result is a plain number, the same count as in "ok 1", where a request's result
    // is an array.
    EXPECT_EQ(1, lines[2]["result"]);
    // Not strictly less: both may fall on the same clock reading.
    EXPECT_LE(lines[1]["time"].get<int64_t>(), lines[2]["time"].get<int64_t>());
}

}  // namespace
}  // namespace koral::test
