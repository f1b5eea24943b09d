/*
 * Checks what the listeners print and when they end a scan wait, with no service connected. The
 * listener tests fill an event record on the stack, pass its address as the integer first
 * argument, and compare the captured output and the shared wait flag with what is expected. That
 * flag is static and outlives each test, so a test that looks at it raises it first. The last test
 * calls the service manager's forwards without connecting it.
 */
#include <stdio.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>
#include <utils/StrongPointer.h>

#include "AT_ServiceManager.h"
#include "ChannelManagerClientListener.h"
#include "PlayerImplClientListener.h"

using android::stAtvEventScan;
using android::stDtvEventScan;

namespace {

// The listeners are RefBase objects and live in sp<> as the framework holds
// them: one on the stack is destroyed with no reference taken, and libutils
// then logs a call stack.

// What a call prints on standard output.
template <typename Fn>
std::string printed(Fn fn) {
    // Text already buffered must go to the real output before the descriptor is swapped, or it
    // would end up in the capture. The flush after the call does the reverse: it pushes the call's
    // text into the file before the real output returns.
    fflush(stdout);
    FILE* capture = tmpfile();
    const int saved = dup(STDOUT_FILENO);
    dup2(fileno(capture), STDOUT_FILENO);
    fn();
    fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::string text;
    // Descriptor 1 was a duplicate of the file's own and shared its offset, which now stands at
    // the end of the text.
    rewind(capture);
    for (int c; (c = fgetc(capture)) != EOF;) text += char(c);
    fclose(capture);
    return text;
}

struct AtvCase {
    int8_t percent;
    int32_t frequencyKHz;
    bool endsWait;
};

class AtvProgressTest : public ::testing::TestWithParam<AtvCase> {};

TEST_P(AtvProgressTest, EndsTheWaitPastNinetyNinePercentOrTheLastFrequency) {
    const android::sp<PlayerImplClientListener> listener = new PlayerImplClientListener(nullptr);
    stAtvEventScan scan = {GetParam().percent, GetParam().frequencyKHz, 7, -2, true};
    AT_ServiceManager::bIsWaitEvent = true;
    const std::string text = printed([&] { listener->PostEvent_AtvAutoTuning(intptr_t(&scan), 0); });
    EXPECT_EQ(!GetParam().endsWait, AT_ServiceManager::bIsWaitEvent.load());
    // The frequency is expected as unsigned although the record holds it signed: -1 must print as
    // 4294967295, while the channel number -2 keeps its sign.
    EXPECT_EQ("u8Percent = " + std::to_string(GetParam().percent) + "\nu32FrequencyKHz = " +
                  std::to_string(uint32_t(GetParam().frequencyKHz)) +
                  "\nu16ScannedChannelNum = 7\nu16CurScannedChannel = -2\nbIsScaningEnable = 1\n",
              text);
}

// Either limit alone ends the wait: 100 percent does so at 500000 kHz, and 876251 kHz does so at
// 50 percent. The pair 99 and 876250 sits just below both. A frequency of -1 must not end it, so
// the comparison has to be signed even though the printing is not.
INSTANTIATE_TEST_SUITE_P(Events, AtvProgressTest,
                         ::testing::Values(AtvCase{100, 500000, true}, AtvCase{99, 876250, false},
                                           AtvCase{50, 876251, true}, AtvCase{-100, 45200, false},
                                           AtvCase{127, 0, true}, AtvCase{0, -1, false}));

struct DtvCase {
    uint32_t status;
    bool endsWait;
};

class DtvProgressTest : public ::testing::TestWithParam<DtvCase> {};

TEST_P(DtvProgressTest, EndsTheWaitOnlyAtScanEnd) {
    const android::sp<PlayerImplClientListener> listener = new PlayerImplClientListener(nullptr);
    // The last value, 4000000000, is above the signed 32-bit maximum of 2147483647, so a signed
    // print would show it negative.
    stDtvEventScan scan = {GetParam().status, 21, 30, 4, 1, 0, 80, 70, 474000, 4000000000u};
    AT_ServiceManager::bIsWaitEvent = true;
    const std::string text = printed([&] { listener->PostEvent_DtvAutoTuning(intptr_t(&scan), 0); });
    EXPECT_EQ(!GetParam().endsWait, AT_ServiceManager::bIsWaitEvent.load());
    EXPECT_EQ("enScanStatus = " + std::to_string(GetParam().status) +
                  "\nu8CurrRFCh = 21\nu8ScanPercentageNum = 30\nu16DTVSrvCount = 4\nu16RadioSrvCount = 1\n"
                  "u16DataSrvCount = 0\nu16SignalQuality = 80\nu16SignalStrength = 70\nu32CurrFrequency = 474000\n"
                  "u32UsrData = 4000000000\n",
              text);
}

// Status 8 is the one that ends the wait; its neighbours 7 and 9 catch a range comparison.
INSTANTIATE_TEST_SUITE_P(Events, DtvProgressTest,
                         ::testing::Values(DtvCase{7, false}, DtvCase{8, true}, DtvCase{9, false},
                                           DtvCase{1, false}));

TEST(ListenerTest, ChannelManagerEventPrintsNotify) {
    const android::sp<ChannelManagerClientListener> listener = new ChannelManagerClientListener(nullptr);
    EXPECT_EQ("notify(5, 6, 7)\n", printed([&] { listener->PostEvent_Template(5, 6, 7); }));
    EXPECT_EQ("notify(5, -1, 7)\n", printed([&] { listener->PostEvent_Template(5, -1, 7); }));
}

TEST(ListenerTest, OtherScanEventsLeaveTheWaitAlone) {
    const android::sp<PlayerImplClientListener> listener = new PlayerImplClientListener(nullptr);
    // These values would end the wait if they arrived as an ATV auto-tuning event, so the flag
    // staying up shows that the kind of event decides.
    stAtvEventScan scan = {100, 900000, 0, 0, false};
    AT_ServiceManager::bIsWaitEvent = true;
    EXPECT_EQ("", printed([&] { listener->PostEvent_ManualTuning(intptr_t(&scan), 0); }));
    EXPECT_TRUE(AT_ServiceManager::bIsWaitEvent.load());
}

// Without initService nothing is connected: each forward answers the
// facade's own default for a missing connection and says so.
TEST(ServiceManagerTest, ForwardsToAServiceNeverConnectedAnswerTheDefault) {
    AT_ServiceManager* manager = AT_ServiceManager::GetInstance();
    EXPECT_EQ(manager, AT_ServiceManager::GetInstance());
    // The starting values differ from the expected defaults, so false and 0 can only come from the
    // calls. The 42 must survive, as a failed query leaves the caller's record untouched.
    bool stable = true;
    int count = -1;
    ProgramInfo info = {};
    info.number = 42;
    const std::string text = printed([&] {
        stable = manager->isSignalStable();
        count = manager->getProgramCount(1);
        manager->getProgramInfo(ProgramInfoQueryCriteria{}, 0, &info);
        manager->setATVAutoTuningStart();
    });
    EXPECT_FALSE(stable);
    EXPECT_EQ(0, count);
    EXPECT_EQ(42, info.number);
    EXPECT_EQ("AT_ServiceManager: PlayerImpl service not connected\n"
              "AT_ServiceManager: ChannelManager service not connected\n"
              "AT_ServiceManager: ChannelManager service not connected\n"
              "AT_ServiceManager: ScanManagerImpl service not connected\n",
              text);
    AT_ServiceManager::ReleaseInstance();
}

}  // namespace
