// Every operation of the facade reaches the service as the same request, with
// the same arguments, that the remote interface's own call makes: a facade
// operation forwarded to another one, or with its arguments mixed up, fails.
#include <functional>

#include <tvmanager/ITvManager.h>
#include <wire/Wire.h>

#include "TvProcessFixture.h"

using namespace android;
using namespace koral::test;

namespace {

// Pairs two ways of making one call. The direct side supplies the expected request, the facade
// side the real one, so both must pass identical arguments. The name appears in failure messages;
// overloads share it, as the two setInputSource rows do, and are then told apart by the expected
// text.
struct Forwarding {
    const char* name;
    // Takes no arguments, because the facade's connection is class-wide; the row's arguments are
    // built into the lambda.
    std::function<void()> facade;             // the facade's operation
    // Receives its target as a parameter so that it can run against a recorder instead of the
    // service.
    std::function<void(ITvManager&)> direct;  // the same call on a remote interface
};

// A static operation and the remote interface's call of the same name, with the same arguments.
#define COMMA ,
// The arguments are written once and expanded into both lambdas, so the two sides cannot drift
// apart. COMMA, defined above, stands for a comma inside a braced initialiser: the preprocessor
// does not group by braces, so a plain comma in {8, 9} would split the local's declaration into
// two macro arguments.
#define STATIC_CALL(op, ...) \
    { #op, [] { TvManager::op(__VA_ARGS__); }, [](ITvManager& t) { t.op(__VA_ARGS__); } }
// The same, with a local the arguments refer to.
#define STATIC_CALL_WITH(local, op, ...) \
    { #op, [] { local; TvManager::op(__VA_ARGS__); }, [](ITvManager& t) { local; t.op(__VA_ARGS__); } }
// An operation on the current facade.
#define INSTANCE_CALL(op, ...) \
    { #op, [] { TvManager::getTvManager()->op(__VA_ARGS__); }, [](ITvManager& t) { t.op(__VA_ARGS__); } }

const std::vector<Forwarding>& forwardings() {
    // Static storage lets the lambdas use this without a capture; an automatic variable would not
    // compile there, as their capture lists are empty.
    static const TvUsbUpgradeCfg kUpgrade = [] {
        // Value initialisation zeroes the members not set below, so both sides send the same
        // defined contents.
        TvUsbUpgradeCfg cfg{};
        cfg.IsUpgradeKernel = true;
        cfg.IsUpgradeKrlib = true;
        return cfg;
    }();
    // Arguments within a row mostly differ, so that a swap changes the request: setVideoMute takes
    // 2, 300 and 4. When adding a row, keep buffer sizes in step with the lengths passed and input
    // sources below kHeldSource, since nothing here releases a held switch. A row that disconnects
    // would break the later ones, whose expected text names connection 1. Operations such as
    // rebootSystem have no effect beyond the printed request, because the test service merely
    // answers 1.
    static const std::vector<Forwarding> table = {
        STATIC_CALL(disablePowerOnLogo),
        STATIC_CALL(disablePowerOnMusic),
        STATIC_CALL(disableScartOutRgb),
        STATIC_CALL(enablePowerOnLogo, 3),
        STATIC_CALL(enablePowerOnMusic),
        STATIC_CALL(enableScartOutRgb),
        STATIC_CALL(enterSleepMode, true, false),
        STATIC_CALL(getCurrentInputSource),
        STATIC_CALL_WITH(int32_t table[ITvManager::kSourceListSize + 1], getSourceList, table),
        STATIC_CALL_WITH(String8 name, getSystemBoardName, name),
        STATIC_CALL(getSystemCurrentGammaTableNo),
        STATIC_CALL_WITH(String8 name, getSystemPanelName, name),
        STATIC_CALL_WITH(String8 name, getSystemSoftwareVersion, name),
        STATIC_CALL(getSystemTotalGammaTableNo),
        STATIC_CALL_WITH(TvTypeInfo info, getTvInfo, info),
        STATIC_CALL(isTvBootFinished),
        STATIC_CALL(isUsbUpgradeFileValid),
        STATIC_CALL(isUsbUpgradeFileValid, String8("upgrade.bin")),
        STATIC_CALL(playPowerOffMusic, String8("off.mp3"), 1500),
        STATIC_CALL(rebootSystem),
        STATIC_CALL(prepareReboot),
        STATIC_CALL(resetForOspreyUpgrade, String8("osprey.bin")),
        STATIC_CALL(resetForNandUpgrade),
        STATIC_CALL(resetForNetworkUpgrade),
        STATIC_CALL(resetToFactoryDefault),
        STATIC_CALL(resetPostEvent),
        STATIC_CALL(enterStrMode),
        STATIC_CALL(sendStrCommand, 4, 5, 6),
        STATIC_CALL(setInputSource, 7),
        STATIC_CALL(setInputSource, 8, true, false, true),
        STATIC_CALL(setVideoMute, true, 2, 300, 4),
        STATIC_CALL(setLanguage, 9),
        STATIC_CALL(getCurrentDtvRoute),
        STATIC_CALL(updateCustomerIniFile, String8("key"), String8("value")),
        STATIC_CALL(updatePanelIniFile, String8("panel"), String8("value")),
        STATIC_CALL(getDefaultDisplay),
        STATIC_CALL(setDefaultDisplay, 11),
        STATIC_CALL(resetForUsbUpgrade, kUpgrade),
        STATIC_CALL(getCurrentLanguageIndex, String8("eng")),
        STATIC_CALL(getRoutePathDtvType, 2),
        STATIC_CALL(setDebugMode, true),
        STATIC_CALL(setEnvironment, String8("name"), String8("value")),
        STATIC_CALL(getEnvironment, String8("name")),
        STATIC_CALL(setGpioDeviceStatus, 12, true),
        STATIC_CALL(getGpioDeviceStatus, 13),
        STATIC_CALL(getFrcVersion),
        STATIC_CALL(startLynxFirmwareUpgrade, String8("lynx.bin")),
        STATIC_CALL_WITH(uint8_t buffer[4], readFromSpiFlashByBank, 1, buffer, 4),
        STATIC_CALL_WITH(uint8_t buffer[4], readFromSpiFlashByAddr, 0x100, 4, buffer),
        STATIC_CALL_WITH(const uint8_t buffer[4] = {1 COMMA 2 COMMA 3 COMMA 4}, writeToSpiFlashByBank, 2, buffer, 4),
        STATIC_CALL_WITH(const uint8_t buffer[3] = {5 COMMA 6 COMMA 7}, writeToSpiFlashByAddr, 0x200, 3, buffer),
        STATIC_CALL_WITH(uint8_t buffer[4], readFromFlashByBank, 3, buffer, 4),
        STATIC_CALL_WITH(const uint8_t buffer[2] = {8 COMMA 9}, writeToFlashByBank, 4, buffer, 2),
        STATIC_CALL_WITH(uint8_t buffer[4], readFromFlashByAddr, 0x300, 4, buffer),
        STATIC_CALL_WITH(const uint8_t buffer[2] = {10 COMMA 11}, writeToFlashByAddr, 0x400, 2, buffer),
        STATIC_CALL_WITH(uint8_t buffer[4], readFromEeprom, 5, buffer, 4),
        STATIC_CALL_WITH(const uint8_t buffer[3] = {12 COMMA 13 COMMA 14}, writeToEeprom, 6, buffer, 3),
        STATIC_CALL(getSarAdcLevel, 3),
        STATIC_CALL_WITH(String8 cmd("get"), getZenoInterfaceCommand, cmd),
        STATIC_CALL(setZenoInterfaceCommand, String8("set")),
        STATIC_CALL(enableI2c, 14),
        STATIC_CALL(disableI2c, 15),
        STATIC_CALL(setEnvironmentPowerOnLogoMode, 16),
        STATIC_CALL(getEnvironmentPowerOnLogoMode),
        STATIC_CALL(setEnvironmentPowerOnMusicMode, 17),
        STATIC_CALL(getEnvironmentPowerOnMusicMode),
        STATIC_CALL(disableZenoIr),
        STATIC_CALL(set_source, 18),
        STATIC_CALL(get_source),
        STATIC_CALL_WITH(int32_t length = 0, setZenoCommonCommand, String8("common"), length),
        STATIC_CALL(getCurrentMainInputSource),
        STATIC_CALL(getCurrentSubInputSource),
        STATIC_CALL(isSignalStable, 19),
        STATIC_CALL(setChannel, 20, true),
        STATIC_CALL(isSupportModule, 21),
        STATIC_CALL(executeShellCmd, String8("ls")),
        INSTANCE_CALL(setVideoExMute, true, 22, 23, 24),
        INSTANCE_CALL(setOfflineDetEnable, true),
        INSTANCE_CALL(setNoSignalPWDFlag, false),
        INSTANCE_CALL(setLedBreathOption, 25),
        INSTANCE_CALL(setLedFlashOption, 26, 27, 28),
        INSTANCE_CALL(SetPMLedStatus, 29, 30, 31, true),
        INSTANCE_CALL(uart_SetIOMapBase),
        INSTANCE_CALL(uart_Connect, 32, 33),
        INSTANCE_CALL(ResetTimingFlow, 34),
        INSTANCE_CALL(start3DDetect),
        INSTANCE_CALL(setAVoutEnable, 35, 36, 37),
    };
    return table;
}

// What the service prints for the call as the remote interface itself makes it.
std::string expectedRequest(const Forwarding& f) {
    // The recorder takes the place of the remote binder and keeps the code and bytes it is sent.
    // It is given the interface name so that it can check the token in front of the arguments.
    const sp<wire::Recorder> recorder = new wire::Recorder(String16("koral.ITvManager"));
    // asInterface wraps the recorder in the proxy, so the expected bytes come from the interface's
    // own marshalling and not from a second description kept in this test.
    f.direct(*ITvManager::asInterface(recorder));
    EXPECT_TRUE(recorder->tokenMatched) << f.name;
    // requestText reads from a parcel's current position to its end. Writing leaves the position
    // behind the last byte, so without the reset the text would be empty.
    Parcel request;
    request.write(recorder->request.data(), recorder->request.size());
    request.setDataPosition(0);
    // Must match the service's "conn %d request %u %s" line exactly. For a request without
    // arguments the hex part is empty but the space before it remains: code 9 gives "svc: conn 1
    // request 9 " and then the newline.
    return "svc: conn 1 request " + std::to_string(recorder->lastCode) + " " + requestText(request) + "\n";
}

using TvManagerForwarding = TvServiceTest;

TEST_F(TvManagerForwarding, EveryOperationSendsTheRequestOfItsOwnName) {
    // This first call opens connection 1, the number that the expected lines contain.
    ASSERT_EQ(TvManager::getCurrentInputSource(), kTestInputSource);  // connects; instance calls need the facade
    // The instance rows dereference this pointer without a check, so a null one has to end the
    // test here.
    ASSERT_NE(TvManager::getTvManager(), nullptr);
    for (const Forwarding& f : forwardings()) {
        SCOPED_TRACE(f.name);
        const std::string expected = expectedRequest(f);
        // The same request may have been printed before. The getCurrentInputSource row, for
        // example, repeats the call that opened the connection: with one such line already in the
        // output, the row must wait for the second, or the old line would satisfy it.
        const int before = occurrences(out->text(), expected);
        f.facade();
        // A missing request is reported without ending the loop, so the remaining rows still run.
        EXPECT_TRUE(out->waitFor(expected, before + 1, 5000)) << "expected " << expected;
    }
}

}  // namespace
