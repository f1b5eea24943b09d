// The wire format of ITvManager, case by case as the transaction table
// gives it: the words after the token in the request and in the reply.
// Each case is checked on both sides: the proxy must send exactly the
// request and read back the reply into the caller's values; the stub must
// hand the service exactly the request's values and write exactly the reply.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <serviceclient/ByteBuffers.h>
#include <tvmanager/ITvManager.h>

#include "FakeTvManager.h"
#include <wire/Wire.h>

namespace {

using namespace android;
using wire::Items;
using wire::S;
using wire::W;

// One transaction described from both ends. The proxy test runs call against a recorder that
// answers with reply, and the stub test sends request to the fake service and expects reply back.
// The arguments inside call must therefore match request, and its expectations must match reply.
struct WireCase {
    uint32_t code;
    Items request;
    // In wire order, with output values ahead of the operation's result where there are both. The
    // stub test also loads these words into the fake service as its script.
    Items reply;
    // Calls the operation with the request's arguments and checks what it read back.
    std::function<void(ITvManager&)> call;
    // Set for code 73. It changes the flags expected from the proxy and those passed to the stub.
    bool oneway = false;
};

// Gives 38 different values, from -100 for index 0 to 159 for index 37, so an entry read into the
// wrong place is noticed and negative numbers are covered.
Items sourceTable() {
    Items table;
    for (int i = 0; i < 38; ++i) table.push_back(W(i * 7 - 100));
    return table;
}

// Builds a reply with the count in front of its values. A count of 5 gives the words 5, 0, -1,
// 200, -3, 400, and a count of 0 gives the single word 0. With 300 values the largest is 29800,
// which still fits in the int16_t that the caller reads.
Items commonBlock(int count) {
    Items block{W(count)};
    for (int i = 0; i < count; ++i) block.push_back(W(i % 2 ? -i : i * 100));
    return block;
}

// Turns the text into a std::string so that the expectations compare contents and print both sides
// on failure.
std::string text(const String8& s) { return s.c_str(); }

// Codes 40 and 69 occur more than once, so a row is identified by its index and not by its code.
// The table is built on the first call and shared by the tests after that.
const std::vector<WireCase>& cases() {
    static const std::vector<WireCase> table = {
        {1, {}, {}, [](ITvManager& t) { t.disconnect(); }},
        {2, {}, {W(1)}, [](ITvManager& t) { EXPECT_TRUE(t.disablePowerOnLogo()); }},
        {3, {}, {W(1)}, [](ITvManager& t) { EXPECT_TRUE(t.disablePowerOnMusic()); }},
        {4, {}, {}, [](ITvManager& t) { t.disableScartOutRgb(); }},
        {5, {W(-3)}, {W(1)}, [](ITvManager& t) { EXPECT_TRUE(t.enablePowerOnLogo(-3)); }},
        {6, {}, {W(1)}, [](ITvManager& t) { EXPECT_TRUE(t.enablePowerOnMusic()); }},
        {7, {}, {}, [](ITvManager& t) { t.enableScartOutRgb(); }},
        {8, {W(1), W(0)}, {}, [](ITvManager& t) { t.enterSleepMode(true, false); }},
        {9, {}, {W(28)}, [](ITvManager& t) { EXPECT_EQ(t.getCurrentInputSource(), 28); }},
        {10, {}, sourceTable(),
         [](ITvManager& t) {
             // One entry more than the operation may write. The extra entry holds a marker, and
             // its survival shows that the proxy stops after 38 words.
             int32_t table[39];
             table[38] = 0x5A5A;
             t.getSourceList(table);
             for (int i = 0; i < 38; ++i) EXPECT_EQ(table[i], i * 7 - 100) << i;
             EXPECT_EQ(table[38], 0x5A5A) << "exactly 38 entries";
         }},
        {11, {}, {S("board-x")},
         [](ITvManager& t) {
             // Starts with other text to show that the reply replaces the string and is not
             // appended to it.
             String8 name("stale");
             t.getSystemBoardName(name);
             EXPECT_EQ(text(name), "board-x");
         }},
        {12, {}, {W(4)}, [](ITvManager& t) { EXPECT_EQ(t.getSystemCurrentGammaTableNo(), 4); }},
        {13, {}, {S("panel-y")},
         [](ITvManager& t) {
             String8 name;
             t.getSystemPanelName(name);
             EXPECT_EQ(text(name), "panel-y");
         }},
        {14, {}, {S("")},
         [](ITvManager& t) {
             // An empty reply must still overwrite the caller's old text. Leaving the string alone
             // when nothing comes back would fail here.
             String8 version("stale");
             t.getSystemSoftwareVersion(version);
             EXPECT_EQ(text(version), "");
         }},
        {15, {}, {W(9)}, [](ITvManager& t) { EXPECT_EQ(t.getSystemTotalGammaTableNo(), 9); }},
        {16, {}, {W(1), W(2), W(3), W(4), W(5), W(6), W(-1), W(-1), W(-1), W(-1)},
         [](ITvManager& t) {
             // Cleared first, while the reply holds no zero, so a field that the proxy forgets to
             // fill is seen.
             TvTypeInfo info = {};
             t.getTvInfo(info);
             EXPECT_EQ(info.eTV_type, 1);
             EXPECT_EQ(info.eATV_type, 2);
             EXPECT_EQ(info.eDTV_type, 3);
             EXPECT_EQ(info.eAUDIO_type, 4);
             EXPECT_EQ(info.eSTB_type, 5);
             EXPECT_EQ(info.eIPEnable_type, 6);
             // The route entries are signed 16-bit values sent as full words, and -1 has to
             // survive the narrowing.
             for (const int16_t route : info.u8RoutePath) EXPECT_EQ(route, -1);
         }},
        {17, {}, {W(1)}, [](ITvManager& t) { EXPECT_TRUE(t.isTvBootFinished()); }},
        {18, {}, {W(0)}, [](ITvManager& t) { EXPECT_FALSE(t.isUsbUpgradeFileValid()); }},
        {19, {S("/usb/image.bin")}, {W(1)},
         [](ITvManager& t) { EXPECT_TRUE(t.isUsbUpgradeFileValid(String8("/usb/image.bin"))); }},
        {20, {S("/music/off.mp3"), W(1500000)}, {},
         [](ITvManager& t) { t.playPowerOffMusic(String8("/music/off.mp3"), 1500000); }},
        {21, {}, {}, [](ITvManager& t) { t.rebootSystem(); }},
        {22, {S("osprey.bin")}, {W(1)}, [](ITvManager& t) { EXPECT_TRUE(t.resetForOspreyUpgrade(String8("osprey.bin"))); }},
        {23, {}, {W(1)}, [](ITvManager& t) { EXPECT_TRUE(t.resetForNandUpgrade()); }},
        {24, {}, {W(0)}, [](ITvManager& t) { EXPECT_FALSE(t.resetForNetworkUpgrade()); }},
        {28, {}, {W(1)}, [](ITvManager& t) { EXPECT_TRUE(t.resetToFactoryDefault()); }},
        {30, {W(34)}, {W(1)}, [](ITvManager& t) { EXPECT_TRUE(t.setInputSource(34)); }},
        {31, {W(2), W(1), W(0), W(1)}, {W(1)}, [](ITvManager& t) { EXPECT_TRUE(t.setInputSource(2, true, false, true)); }},
        {32, {W(1), W(3), W(-200), W(7)}, {W(1)}, [](ITvManager& t) { EXPECT_TRUE(t.setVideoMute(true, 3, -200, 7)); }},
        {34, {W(12)}, {}, [](ITvManager& t) { t.setLanguage(12); }},
        {35, {}, {W(2)}, [](ITvManager& t) { EXPECT_EQ(t.getCurrentDtvRoute(), 2); }},
        {36, {S("key"), S("value")}, {W(1)},
         [](ITvManager& t) { EXPECT_TRUE(t.updateCustomerIniFile(String8("key"), String8("value"))); }},
        {37, {S("pkey"), S("")}, {W(0)},
         [](ITvManager& t) { EXPECT_FALSE(t.updatePanelIniFile(String8("pkey"), String8(""))); }},
        {38, {}, {W(-2)}, [](ITvManager& t) { EXPECT_EQ(t.getDefaultDisplay(), -2); }},
        {39, {W(-3)}, {W(1)}, [](ITvManager& t) { EXPECT_TRUE(t.setDefaultDisplay(-3)); }},
        {40, {W(0), W(0), W(0), W(0), W(0), S("")}, {W(1)},
         [](ITvManager& t) { EXPECT_TRUE(t.resetForUsbUpgrade(TvUsbUpgradeCfg{false, false, false, false, false, String8()})); }},
        {40, {W(1), W(0), W(1), W(0), W(1), S("/usb/upgrade")}, {W(0)},
         [](ITvManager& t) {
             // The flags alternate so that exchanging two neighbours, such as the kernel and
             // rootfs flags, changes the request. The result 0 covers the failing answer, where
             // the case before covers success.
             EXPECT_FALSE(t.resetForUsbUpgrade(TvUsbUpgradeCfg{true, false, true, false, true, String8("/usb/upgrade")}));
         }},
        {41, {S("eng")}, {W(5)}, [](ITvManager& t) { EXPECT_EQ(t.getCurrentLanguageIndex(String8("eng")), 5); }},
        {42, {W(255)}, {W(-7)}, [](ITvManager& t) { EXPECT_EQ(t.getRoutePathDtvType(0xFF), -7); }},
        {43, {W(1)}, {}, [](ITvManager& t) { t.setDebugMode(true); }},
        {44, {S("name"), S("value")}, {W(1)},
         [](ITvManager& t) { EXPECT_TRUE(t.setEnvironment(String8("name"), String8("value"))); }},
        {45, {S("bootargs")}, {S("quiet")},
         [](ITvManager& t) { EXPECT_EQ(text(t.getEnvironment(String8("bootargs"))), "quiet"); }},
        {47, {W(13), W(1)}, {W(1)}, [](ITvManager& t) { EXPECT_TRUE(t.setGpioDeviceStatus(13, true)); }},
        {48, {W(13)}, {W(-1)}, [](ITvManager& t) { EXPECT_EQ(t.getGpioDeviceStatus(13), -1); }},
        {49, {}, {W(0x0102)}, [](ITvManager& t) { EXPECT_EQ(t.getFrcVersion(), 0x0102); }},
        {50, {S("lynx.bin")}, {W(3)}, [](ITvManager& t) { EXPECT_EQ(t.startLynxFirmwareUpgrade(String8("lynx.bin")), 3); }},
        {51, {W(3), W(4)}, {W(255), W(0), W(127), W(128), W(1)},
         [](ITvManager& t) {
             uint8_t buffer[4] = {};
             EXPECT_TRUE(t.readFromSpiFlashByBank(3, buffer, 4));
             // 127 and 128 lie on either side of the signed byte limit and 255 is the largest
             // byte, so a proxy that treated the bytes as signed would be caught.
             EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4), (std::vector<uint8_t>{255, 0, 127, 128}));
         }},
        {52, {W(0x80001000), W(2)}, {W(1), W(2), W(0)},
         [](ITvManager& t) {
             // The operation reports failure, yet the bytes that came with the reply must still be
             // in the buffer. The address has its top bit set, so it also checks that a large
             // unsigned value is sent unchanged.
             uint8_t buffer[2] = {};
             EXPECT_FALSE(t.readFromSpiFlashByAddr(0x80001000, 2, buffer));
             EXPECT_EQ(buffer[0], 1);
             EXPECT_EQ(buffer[1], 2);
         }},
        {53, {W(1), W(2), W(255), W(16)}, {W(1)},
         [](ITvManager& t) {
             // The request is the bank 1, the length 2 and then the bytes 255 and 16. The length
             // travels in front of the data so that the stub knows how many words follow.
             const uint8_t buffer[] = {0xFF, 0x10};
             EXPECT_TRUE(t.writeToSpiFlashByBank(1, buffer, 2));
         }},
        {54, {W(-1), W(1), W(0xAB)}, {W(0)},
         [](ITvManager& t) {
             // The address 0xFFFFFFFF has the same 32 bits as the word -1 in the request, and the
             // byte 0xAB is sent as 171 without a sign.
             const uint8_t buffer[] = {0xAB};
             EXPECT_FALSE(t.writeToSpiFlashByAddr(0xFFFFFFFF, 1, buffer));
         }},
        {55, {W(65535), W(3)}, {W(255), W(254), W(0), W(1)},
         [](ITvManager& t) {
             uint8_t buffer[3] = {};
             EXPECT_TRUE(t.readFromEeprom(0xFFFF, buffer, 3));
             EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 3), (std::vector<uint8_t>{255, 254, 0}));
         }},
        {56, {W(16), W(3), W(255), W(0), W(128)}, {W(1)},
         [](ITvManager& t) {
             const uint8_t buffer[] = {0xFF, 0x00, 0x80};
             EXPECT_TRUE(t.writeToEeprom(16, buffer, 3));
         }},
        {57, {W(2)}, {W(255)}, [](ITvManager& t) { EXPECT_EQ(t.getSarAdcLevel(2), 255); }},
        {58, {}, {S("zeno"), W(1)},
         [](ITvManager& t) {
             // Two results come back from one call: the text replaces the old string and the word
             // after it becomes the return value. Reading them in the other order would break
             // both.
             String8 cmd("stale");
             EXPECT_TRUE(t.getZenoInterfaceCommand(cmd));
             EXPECT_EQ(text(cmd), "zeno");
         }},
        {59, {S("set zeno")}, {W(1)}, [](ITvManager& t) { EXPECT_TRUE(t.setZenoInterfaceCommand(String8("set zeno"))); }},
        {60, {W(3)}, {}, [](ITvManager& t) { t.enableI2c(3); }},
        {61, {W(3)}, {}, [](ITvManager& t) { t.disableI2c(3); }},
        {62, {W(2)}, {W(1)}, [](ITvManager& t) { EXPECT_TRUE(t.setEnvironmentPowerOnLogoMode(2)); }},
        {63, {}, {W(2)}, [](ITvManager& t) { EXPECT_EQ(t.getEnvironmentPowerOnLogoMode(), 2); }},
        {64, {W(1)}, {W(0)}, [](ITvManager& t) { EXPECT_FALSE(t.setEnvironmentPowerOnMusicMode(1)); }},
        {65, {}, {W(1)}, [](ITvManager& t) { EXPECT_EQ(t.getEnvironmentPowerOnMusicMode(), 1); }},
        {66, {}, {}, [](ITvManager& t) { t.disableZenoIr(); }},
        {67, {W(23)}, {}, [](ITvManager& t) { t.set_source(23); }},
        {68, {}, {W(23)}, [](ITvManager& t) { EXPECT_EQ(t.get_source(), 23); }},
        {69, {S("empty"), W(4)}, commonBlock(0),
         [](ITvManager& t) {
             // The length passed in is sent as 4 and comes back as 0. The returned pointer must be
             // valid even when the block holds nothing, so a caller cannot use null to detect an
             // empty answer.
             int32_t length = 4;
             EXPECT_NE(t.setZenoCommonCommand(String8("empty"), length), nullptr);
             EXPECT_EQ(length, 0);
         }},
        {69, {S("five"), W(0)}, commonBlock(5),
         [](ITvManager& t) {
             int32_t length = 0;
             // The incoming length of 0 does not limit the answer; the count in the reply does.
             // ASSERT_EQ stops here on a mismatch, because the loop below reads five values.
             const int16_t* block = t.setZenoCommonCommand(String8("five"), length);
             ASSERT_EQ(length, 5);
             for (int i = 0; i < 5; ++i) EXPECT_EQ(block[i], i % 2 ? -i : i * 100) << i;
         }},
        {69, {S("many"), W(-1)}, commonBlock(300),
         [](ITvManager& t) {
             int32_t length = -1;
             const int16_t* block = t.setZenoCommonCommand(String8("many"), length);
             // The reply announces 300 values but the caller gets 256, and the length is cut to
             // match, so a loop up to length stays inside the block. The stub test for the same
             // row expects all 300 to be written, which places the limit on the proxy's side.
             ASSERT_EQ(length, 256);
             for (int i = 0; i < 256; ++i) EXPECT_EQ(block[i], int16_t(i % 2 ? -i : i * 100)) << i;
         }},
        {70, {}, {W(200)}, [](ITvManager& t) { EXPECT_EQ(t.getCurrentMainInputSource(), 200); }},
        {71, {}, {W(255)}, [](ITvManager& t) { EXPECT_EQ(t.getCurrentSubInputSource(), 255); }},
        {72, {}, {}, [](ITvManager& t) { t.resetPostEvent(); }},
        {73, {}, {}, [](ITvManager& t) { t.enterStrMode(); }, true},
        {74, {W(1)}, {W(1)}, [](ITvManager& t) { EXPECT_TRUE(t.isSignalStable(1)); }},
        {75, {W(65535), W(1)}, {W(200)}, [](ITvManager& t) { EXPECT_EQ(t.setChannel(0xFFFF, true), 200); }},
        {76, {W(1), W(-2), W(3)}, {W(1)}, [](ITvManager& t) { EXPECT_TRUE(t.sendStrCommand(1, -2, 3)); }},
        {77, {W(2), W(0)}, {W(1)},
         [](ITvManager& t) {
             // A read of zero bytes is still sent and answered, with no data words in either
             // direction. The marker shows that the proxy leaves the buffer alone.
             uint8_t untouched = 0xEE;
             EXPECT_TRUE(t.readFromFlashByBank(2, &untouched, 0));
             EXPECT_EQ(untouched, 0xEE);
         }},
        {78, {W(256), W(1)}, {W(255), W(1)},
         [](ITvManager& t) {
             uint8_t byte = 0;
             EXPECT_TRUE(t.readFromFlashByAddr(256, 1, &byte));
             EXPECT_EQ(byte, 255);
         }},
        {79, {W(255), W(1), W(1)}, {W(1)},
         [](ITvManager& t) {
             const uint8_t byte = 1;
             EXPECT_TRUE(t.writeToFlashByBank(0xFF, &byte, 1));
         }},
        {80, {W(0), W(0)}, {W(1)},
         [](ITvManager& t) {
             // With length 0 the byte must not appear in the request, which holds just the address
             // and the length.
             const uint8_t byte = 0x55;
             EXPECT_TRUE(t.writeToFlashByAddr(0, 0, &byte));
         }},
        {81, {}, {}, [](ITvManager& t) { t.prepareReboot(); }},
        {82, {W(6)}, {W(1)}, [](ITvManager& t) { EXPECT_TRUE(t.isSupportModule(6)); }},
        {83, {S("ls /; reboot")}, {W(-1)}, [](ITvManager& t) { EXPECT_EQ(t.executeShellCmd(String8("ls /; reboot")), -1); }},
        {84, {W(0), W(1), W(500), W(2)}, {W(1)}, [](ITvManager& t) { EXPECT_TRUE(t.setVideoExMute(false, 1, 500, 2)); }},
        {85, {W(1)}, {W(1)}, [](ITvManager& t) { EXPECT_TRUE(t.setOfflineDetEnable(true)); }},
        {86, {W(0)}, {}, [](ITvManager& t) { t.setNoSignalPWDFlag(false); }},
        {87, {W(255)}, {}, [](ITvManager& t) { t.setLedBreathOption(0xFF); }},
        {88, {W(128), W(65535), W(1)}, {}, [](ITvManager& t) { t.setLedFlashOption(0x80, 0xFFFF, 1); }},
        {89, {W(1), W(2), W(3), W(1)}, {}, [](ITvManager& t) { t.SetPMLedStatus(1, 2, 3, true); }},
        {90, {}, {}, [](ITvManager& t) { t.uart_SetIOMapBase(); }},
        {91, {W(-1), W(2)}, {}, [](ITvManager& t) { t.uart_Connect(-1, 2); }},
        {92, {W(1)}, {}, [](ITvManager& t) { t.ResetTimingFlow(1); }},
        {93, {}, {}, [](ITvManager& t) { t.start3DDetect(); }},
        {94, {W(1), W(255), W(0)}, {W(1)}, [](ITvManager& t) { EXPECT_TRUE(t.setAVoutEnable(1, 0xFF, 0)); }},
    };
    return table;
}

// Shared by the parameterised tests. The parameter is an index into the table, which is looked up
// again at each use.
class TvManagerWire : public testing::TestWithParam<size_t> {
protected:
    const WireCase& wireCase() const { return cases()[GetParam()]; }

    // Takes the token as a parameter so that the refusal test can send an otherwise correct
    // request under another interface's name.
    void loadRequest(Parcel& data, const String16& token) const {
        data.writeInterfaceToken(token);
        wire::append(data, wireCase().request);
    }
};

TEST_P(TvManagerWire, ProxySendsTheRequestAndReadsTheReply) {
    const sp<wire::Recorder> service = new wire::Recorder(ITvManager::descriptor);
    // The answer has to be in place before the call, since the proxy reads the reply before it
    // returns.
    service->answer(wireCase().reply);
    const sp<ITvManager> proxy = ITvManager::asInterface(service);
    wireCase().call(*proxy);
    // One call must lead to exactly one transaction; an operation split into two would pass the
    // later checks on its last part alone.
    EXPECT_EQ(service->transactions, 1);
    EXPECT_EQ(service->lastCode, wireCase().code);
    // Code 73 must carry FLAG_ONEWAY and the other rows must carry no flags.
    EXPECT_EQ(service->lastFlags, wireCase().oneway ? uint32_t(IBinder::FLAG_ONEWAY) : 0u);
    EXPECT_TRUE(service->tokenMatched);
    EXPECT_EQ(service->request, wire::bytesOf(wireCase().request));
}

TEST_P(TvManagerWire, StubHandsTheServiceTheRequestAndWritesTheReply) {
    const sp<FakeTvManager> service = new FakeTvManager();
    // Loaded before transact because the fake service draws its results while the stub is calling
    // it.
    service->script.load(wireCase().reply);
    Parcel data, reply;
    loadRequest(data, ITvManager::descriptor);
    const uint32_t flags = wireCase().oneway ? uint32_t(IBinder::FLAG_ONEWAY) : 0u;
    EXPECT_EQ(IInterface::asBinder(service)->transact(wireCase().code, data, &reply, flags), NO_ERROR);
    // Needed for rows with an empty request and an empty reply, such as code 1, where the
    // comparisons below would also hold if the service had not been called.
    EXPECT_GT(service->script.calls(), 0);
    EXPECT_EQ(service->script.received(), wireCase().request);
    // A leftover word would mean that the fake drew fewer values than the row lists, for instance
    // because the stub called a different overload.
    EXPECT_EQ(service->script.unused(), 0u);
    EXPECT_EQ(wire::rest(reply), wire::bytesOf(wireCase().reply));
}

// The script is left unloaded because the stub must return before it calls the service. The empty
// reply shows that nothing was written ahead of the token check.
TEST_P(TvManagerWire, StubRefusesAnotherInterfaceWithoutCallingTheService) {
    const sp<FakeTvManager> service = new FakeTvManager();
    Parcel data, reply;
    loadRequest(data, String16("koral.ITvManagerClient"));
    EXPECT_EQ(IInterface::asBinder(service)->transact(wireCase().code, data, &reply), PERMISSION_DENIED);
    EXPECT_EQ(service->script.calls(), 0);
    EXPECT_EQ(reply.dataSize(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, TvManagerWire, testing::Range(size_t(0), cases().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             // The index is added because names must be unique and a code may have
                             // several rows: the two rows for code 40 become code40_34 and
                             // code40_35.
                             return "code" + std::to_string(cases()[info.param].code) + "_" +
                                    std::to_string(info.param);
                         });

TEST(TvManagerWireCodes, UnassignedAndUnusedCodesAreUnknownTransactions) {
    const sp<FakeTvManager> service = new FakeTvManager();
    // The first six are gaps between assigned codes and the last four follow 94, the highest one
    // in the table. Unlike the client's stub, this one must stay silent for a code it does not
    // know.
    for (const uint32_t code : {25u, 26u, 27u, 29u, 33u, 46u, 95u, 96u, 97u, 98u}) {
        Parcel data, reply;
        data.writeInterfaceToken(ITvManager::descriptor);
        testing::internal::CaptureStdout();
        EXPECT_EQ(IInterface::asBinder(service)->transact(code, data, &reply), UNKNOWN_TRANSACTION) << code;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "no log line for code " << code;
    }
    EXPECT_EQ(service->script.calls(), 0);
}

TEST(TvManagerWireBlocks, CommonCommandAnsweredWithNoValuesLeavesTheBlockAsItWas) {
    const sp<wire::Recorder> service = new wire::Recorder(ITvManager::descriptor);
    const sp<ITvManager> proxy = ITvManager::asInterface(service);
    // A count of 2 followed by the values 11 and -12, which puts known contents into the block
    // before the second call.
    service->answer({W(2), W(11), W(-12)});
    int32_t length = 2;
    const int16_t* block = proxy->setZenoCommonCommand(String8("fill"), length);
    service->answer({W(0)});
    // The same pointer must come back, so the proxy reuses one block for its calls. A caller that
    // needs the values for longer has to copy them before the next command.
    EXPECT_EQ(proxy->setZenoCommonCommand(String8("empty"), length), block);
    EXPECT_EQ(length, 0);
    // With a count of 0 nothing is written into the block, so the earlier values are still there
    // although length now says that none are valid.
    EXPECT_EQ(block[0], 11);
    EXPECT_EQ(block[1], -12);
}

TEST(TvManagerWireBlocks, FailedCallReadsAsZeros) {
    const sp<IBinder> nobody = new BBinder();  // answers every code with UNKNOWN_TRANSACTION and no data
    const sp<ITvManager> proxy = ITvManager::asInterface(nobody);
    // Filled with other values so that the zeros below can come just from the proxy. After a
    // failed transaction the caller finds a cleared buffer and not its old contents.
    uint8_t buffer[3] = {1, 2, 3};
    EXPECT_FALSE(proxy->readFromEeprom(0, buffer, 3));
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 3), (std::vector<uint8_t>{0, 0, 0}));
    // A nonzero start shows that the failure resets the length, so a caller looping up to it reads
    // nothing.
    int32_t length = 7;
    proxy->setZenoCommonCommand(String8("x"), length);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(text(proxy->getEnvironment(String8("x"))), "");
    EXPECT_EQ(proxy->getCurrentInputSource(), 0);
}

// Blocks above the cap would not fit in one transaction.
class TvManagerByteCap : public testing::Test {
protected:
    // The smallest length that must be refused; the cap itself is still allowed, as the test of a
    // block at the cap shows.
    static constexpr uint32_t kAbove = serviceclient::kMaxByteBufferLength + 1;
    // googletest builds a new fixture for each test, so the count of transactions starts from
    // zero. The recorder has to be declared before the proxy, whose initialiser uses it.
    sp<wire::Recorder> recorder = new wire::Recorder(ITvManager::descriptor);
    sp<ITvManager> proxy = ITvManager::asInterface(recorder);
};

TEST_F(TvManagerByteCap, ProxyRefusesToSendAboveTheCap) {
    // The buffer really has the length named in the calls, and its fill value lets the final
    // comparison show that it was not changed.
    std::vector<uint8_t> buffer(kAbove, 0xEE);
    EXPECT_FALSE(proxy->readFromSpiFlashByBank(0, buffer.data(), kAbove));
    EXPECT_FALSE(proxy->readFromSpiFlashByAddr(0, kAbove, buffer.data()));
    EXPECT_FALSE(proxy->writeToSpiFlashByBank(0, buffer.data(), kAbove));
    EXPECT_FALSE(proxy->writeToSpiFlashByAddr(0, kAbove, buffer.data()));
    EXPECT_FALSE(proxy->readFromFlashByBank(0, buffer.data(), kAbove));
    EXPECT_FALSE(proxy->readFromFlashByAddr(0, kAbove, buffer.data()));
    EXPECT_FALSE(proxy->writeToFlashByBank(0, buffer.data(), kAbove));
    EXPECT_FALSE(proxy->writeToFlashByAddr(0, kAbove, buffer.data()));
    // The size parameter is 16 bits wide, so the EEPROM calls use its largest value in place of
    // kAbove. This relies on the cap being below 65535.
    EXPECT_FALSE(proxy->readFromEeprom(0, buffer.data(), uint16_t(0xFFFF)));
    EXPECT_FALSE(proxy->writeToEeprom(0, buffer.data(), uint16_t(0xFFFF)));
    EXPECT_EQ(recorder->transactions, 0);
    // A refused read leaves the buffer as it was, in contrast to a transaction that fails, which
    // clears it.
    EXPECT_EQ(buffer, std::vector<uint8_t>(kAbove, 0xEE));
}

TEST_F(TvManagerByteCap, ProxySendsABlockAtTheCap) {
    std::vector<uint8_t> buffer(serviceclient::kMaxByteBufferLength, 0xFF);
    // The proxy needs a result word of 1 to return true, so the test can tell a completed write
    // from a refusal.
    recorder->answer({W(1)});
    EXPECT_TRUE(proxy->writeToFlashByBank(0, buffer.data(), buffer.size()));
    EXPECT_EQ(recorder->transactions, 1);
    // The recorded request does not include the token, so 64 bytes are added before comparing with
    // the transaction limit. If the cap were raised too far, or a byte took more room in the
    // parcel, this would fail.
    EXPECT_LE(recorder->request.size() + 64, serviceclient::kMaxTransactionBytes);
}

TEST_F(TvManagerByteCap, StubRefusesAboveTheCapWithoutCallingTheService) {
    const sp<FakeTvManager> service = new FakeTvManager();
    // The requests stop after the length and carry no data, so the stub has to judge the length
    // before it reads bytes or prepares a buffer. The word -1 is 4294967295 as an unsigned length;
    // a signed comparison with the cap would let it through.
    const struct {
        uint32_t code;
        Items request;
    } refused[] = {
        {51, {W(0), W(kAbove)}},
        {52, {W(0), W(kAbove)}},
        {53, {W(0), W(kAbove)}},
        {54, {W(0), W(kAbove)}},
        {55, {W(0), W(0xFFFF)}},
        {56, {W(0), W(0xFFFF)}},
        {77, {W(0), W(-1)}},
        {78, {W(0), W(-1)}},
        {79, {W(0), W(-1)}},
        {80, {W(0), W(-1)}},
    };
    for (const auto& r : refused) {
        Parcel data, reply;
        data.writeInterfaceToken(ITvManager::descriptor);
        wire::append(data, r.request);
        // The length is refused as BAD_VALUE, unlike a wrong token, which gives PERMISSION_DENIED.
        // The stub checks for itself and does not rely on the proxy's own limit, because a request
        // can be built without that proxy, as here.
        EXPECT_EQ(IInterface::asBinder(service)->transact(r.code, data, &reply), BAD_VALUE) << r.code;
        EXPECT_EQ(reply.dataSize(), 0u);
    }
    // Checked once after the loop, since the service is shared by the refused requests and none of
    // them may reach it.
    EXPECT_EQ(service->script.calls(), 0);
}

}  // namespace
