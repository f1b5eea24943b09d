// The facade on its own: events forwarded to the listener of the same name,
// and every request's default when there is no connection (nothing can be
// sent: a facade made directly has none).
#include <string.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <playerimpl/PlayerImpl.h>

#include "PlayerEventCases.h"
#include "PlayerEventRecorder.h"

namespace {

using namespace android;
using namespace playertest;

using ListenerRecorder = PlayerListenerRecorder;

// Plays the sender's part for one event case: builds the parcel as a remote caller would, with the
// interface token first and the case's payload words after it, and hands it to the facade's own
// binder. The facade lives in this process, so the transaction runs to its end inside this call
// and the listener has been told, or not, by the time it returns.
void deliver(const sp<PlayerImpl>& facade, const EventCase& event) {
    Parcel data, reply;
    data.writeInterfaceToken(String16(kClientToken));
    wire::append(data, event.payload);
    // gtest allows one stdout capture at a time, so this function must not be called while a
    // caller holds a capture of its own. Whatever the event handling prints is taken out of the
    // test log and dropped.
    testing::internal::CaptureStdout();
    // NO_ERROR is expected for every event, with or without a listener, so a dropped event still
    // counts as a handled transaction. The code goes into the message because one test sends the
    // whole table through here.
    EXPECT_EQ(IInterface::asBinder(facade)->transact(event.code, data, &reply), NO_ERROR) << event.code;
    testing::internal::GetCapturedStdout();
}

// Sends the whole event table through one facade and compares the recording with the table, entry
// by entry. Since deliveries are synchronous and made in table order, record i belongs to case i
// and no lookup by name is needed.
TEST(PlayerImplFacadeEvents, EveryEventReachesTheListenerOperationOfTheSameName) {
    const sp<PlayerImpl> facade = new PlayerImpl();
    const sp<ListenerRecorder> listener = new ListenerRecorder();
    EXPECT_EQ(facade->setListener(listener), NO_ERROR);
    for (const EventCase& event : eventCases()) deliver(facade, event);
    const auto events = listener->events();
    // This has to be an ASSERT: the loop uses the index of a recorded event on the table as well,
    // so with unequal sizes it would either compare the wrong pairs or read past the table's end.
    ASSERT_EQ(events.size(), eventCases().size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].operation, eventCases()[i].operation) << eventCases()[i].code;
        // The payload is both what was sent and what is expected, so a lost, added or reordered
        // argument shows here even when the right operation was called.
        EXPECT_EQ(events[i].values, eventCases()[i].payload) << eventCases()[i].code;
    }
}

// A listener is first set and then taken away, so the test shows that clearing really detaches the
// old one; a facade that never had a listener would not prove that.
TEST(PlayerImplFacadeEvents, WithoutAListenerEventsAreDropped) {
    const sp<PlayerImpl> facade = new PlayerImpl();
    const sp<ListenerRecorder> listener = new ListenerRecorder();
    facade->setListener(listener);
    EXPECT_EQ(facade->setListener(nullptr), NO_ERROR);
    // Two ways in are tried: a transaction through the binder here, and a direct call of an event
    // method on the next line. Index 2 needs the event table to hold at least three cases.
    deliver(facade, eventCases()[2]);
    facade->PostEvent_QvServiceDeadth(0, 0);
    EXPECT_TRUE(listener->events().empty());
}

// A listener is present in this test, so an empty recording means that the facade itself chose to
// stay silent, not that there was nobody to tell.
TEST(PlayerImplFacadeEvents, DeathWithoutAConnectionTellsNobody) {
    const sp<PlayerImpl> facade = new PlayerImpl();
    const sp<ListenerRecorder> listener = new ListenerRecorder();
    facade->setListener(listener);
    // The null weak pointer stands for a death notice that matches no connection. The disconnect
    // that follows must also cope with having nothing to disconnect, and neither call may reach
    // the listener.
    facade->binderDied(wp<IBinder>());
    facade->disconnect();
    EXPECT_TRUE(listener->events().empty());
}

// An out-argument of plain memory that a request without a connection
// must leave exactly as it was.
template <typename R, typename F>
void expectKept(F call) {
    // R may be an array type, such as uint32_t[2], which is why the value is declared plainly and
    // passed on by reference. It must not be a type that owns memory, like one with a String8 in
    // it: the fill below would overwrite its pointer. Such types are checked field by field in the
    // table.
    R value;
    // A non-zero pattern makes a request that clears its out-argument visible: a uint32_t starts
    // as 0x5C5C5C5C, so writing 0 changes it. Padding bytes get the pattern too.
    memset(&value, 0x5C, sizeof(value));
    R before;
    // A byte copy rather than an assignment, because arrays can't be assigned and an assignment
    // need not carry the padding over, which the memcmp below also compares.
    memcpy(&before, &value, sizeof(value));
    call(value);
    EXPECT_EQ(memcmp(&value, &before, sizeof(value)), 0) << "out-arguments keep their values";
}

// The defaults table: each request on a facade without a connection.
struct DefaultCase {
    // Used only in the failure message, so it may be free text; two rows cover several operations
    // at once and are named accordingly.
    const char* operation;
    // Each check makes its own call and its own expectations, since the defaults differ in kind:
    // -1, 0xFFFF, an empty parcel, or an argument left alone.
    std::function<void(PlayerImpl&)> check;
};

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
// An operation belongs here when its default is something other than zero or when it has an
// out-argument to watch; a plain zero or false can go into zeroCases().
const std::vector<DefaultCase>& defaultCases() {
    static const std::vector<DefaultCase> table = {
        {"getPhaseRange", [](PlayerImpl& p) { EXPECT_EQ(p.getPhaseRange(), -1); }},
        {"getVideoStandard", [](PlayerImpl& p) { EXPECT_EQ(p.getVideoStandard(), -1); }},
        {"getVideoStandardDetectionState", [](PlayerImpl& p) { EXPECT_EQ(p.getVideoStandardDetectionState(), -1); }},
        {"getDtvRouteCount", [](PlayerImpl& p) { EXPECT_EQ(p.getDtvRouteCount(), -1); }},
        {"getChinaDvbcRegion", [](PlayerImpl& p) { EXPECT_EQ(p.getChinaDvbcRegion(), -1); }},
        {"getCurrentEventStatus", [](PlayerImpl& p) { EXPECT_EQ(p.getCurrentEventStatus(1), -1); }},
        {"getAntennaType", [](PlayerImpl& p) { EXPECT_EQ(p.getAntennaType(), 0xFFFF); }},
        {"getCurrentRatingInformation", [](PlayerImpl& p) { EXPECT_EQ(p.getCurrentRatingInformation().size(), 0u); }},
        {"getRrtInformation",
         [](PlayerImpl& p) {
             // An empty request is enough, as it goes nowhere. The answer is NO_ERROR with an
             // empty reply, so a caller can't tell the missing connection from the status alone
             // and has to look at the reply's size.
             Parcel request, reply;
             EXPECT_EQ(p.getRrtInformation(request, &reply), NO_ERROR);
             EXPECT_EQ(reply.dataSize(), 0u);
         }},
        {"getVChipRatingInfo",
         [](PlayerImpl& p) {
             Parcel request, reply;
             EXPECT_EQ(p.getVChipRatingInfo(request, &reply), NO_ERROR);
             EXPECT_EQ(reply.dataSize(), 0u);
         }},
        {"getGingaApps",
         [](PlayerImpl& p) {
             Parcel request, reply;
             p.getGingaApps(request, &reply);
             EXPECT_EQ(reply.dataSize(), 0u);
         }},
        {"isSignalStable", [](PlayerImpl& p) { EXPECT_FALSE(p.isSignalStable()); }},
        {"getEASInProgress",
         [](PlayerImpl& p) {
             MwAtscEasInfo info;
             // The version number is a single byte, so it reads back as 0x12 after the fill. Were
             // it cleared, the comparison would see 0.
             memset(&info, 0x12, sizeof(info));
             EXPECT_FALSE(p.getEASInProgress(&info));
             EXPECT_EQ(info.u8VerNum, 0x12) << "out-arguments keep their values";
         }},
        {"setEasProgressDone", [](PlayerImpl& p) { p.setEasProgressDone(); }},
        {"getCurrentSatelliteCount", [](PlayerImpl& p) { EXPECT_EQ(p.getCurrentSatelliteCount(), 0); }},
        {"getSatelliteInfo",
         [](PlayerImpl& p) {
             // This record holds a String8, so it can't be filled with memset or compared with
             // memcmp. Two marked fields, the name and one number, stand for the whole.
             Dtv_DVBS_Satellite_Info info{};
             info.sSatName = String8("kept");
             info.u16LoLOF = 9750;
             EXPECT_FALSE(p.getSatelliteInfo(0, info));
             EXPECT_EQ(std::string(info.sSatName.c_str()), "kept");
             EXPECT_EQ(info.u16LoLOF, 9750);
         }},
        {"getAudioInfo",
         [](PlayerImpl& p) {
             DtvAudioInfo info;
             // Two bytes of 0x21 make up audLangNum, hence the expected 0x2121. A request that
             // reported no tracks by writing 0 would fail here.
             memset(&info, 0x21, sizeof(info));
             p.getAudioInfo(info);
             EXPECT_EQ(info.audLangNum, 0x2121);
         }},
        {"getCountryCode",
         [](PlayerImpl& p) {
             String8 code("kept");
             p.getCountryCode(code);
             EXPECT_EQ(std::string(code.c_str()), "kept");
         }},
        {"getSignalStatus",
         [](PlayerImpl& p) {
             // Six different non-zero values, so an argument that was cleared or took its
             // neighbour's value no longer matches its starting number.
             uint8_t status = 3, mode = 4, interlace = 5;
             uint16_t hres = 6, vres = 7, framerate = 8;
             EXPECT_FALSE(p.getSignalStatus(0, &status, &hres, &vres, &framerate, &mode, &interlace));
             EXPECT_EQ(status, 3);
             EXPECT_EQ(framerate, 8);
         }},
        {"getStatus", [](PlayerImpl& p) { EXPECT_EQ(p.getStatus(1), 0u); }},
        {"getCcMode", [](PlayerImpl& p) { EXPECT_EQ(p.getCcMode(), 0); }},
        {"getSaved3DFormat", [](PlayerImpl& p) { EXPECT_EQ(p.getSaved3DFormat(), 0u); }},
        {"CH_ThirdApi_play", [](PlayerImpl& p) { EXPECT_EQ(p.CH_ThirdApi_play(1), 0); }},
        {"SetSameChannelSaveFlag", [](PlayerImpl& p) { EXPECT_FALSE(p.SetSameChannelSaveFlag(1)); }},
        {"setDtvRoute", [](PlayerImpl& p) { p.setDtvRoute(1); }},
        {"switchDtvRoute", [](PlayerImpl& p) { EXPECT_FALSE(p.switchDtvRoute(1)); }},
        {"getAspectRatio", [](PlayerImpl& p) { expectKept<VideoArcInfo>([&](auto& r) { p.getAspectRatio(r); }); }},
        {"getVideoInfo", [](PlayerImpl& p) { expectKept<VideoInfo>([&](auto& r) { p.getVideoInfo(r); }); }},
        {"getCurrentMuxInfo", [](PlayerImpl& p) { expectKept<DvbMuxInfo>([&](auto& r) { p.getCurrentMuxInfo(r); }); }},
        {"getMuxInfoByProgramNumber",
         [](PlayerImpl& p) { expectKept<DvbMuxInfo>([&](auto& r) { p.getMuxInfoByProgramNumber(1, 1, r); }); }},
        {"getNitFrequencyByDtvRegion",
         [](PlayerImpl& p) {
             // An array of two serves as the two separate out-arguments, so a single comparison of
             // eight bytes covers both.
             expectKept<uint32_t[2]>([&](auto& f) { EXPECT_FALSE(p.getNitFrequencyByDtvRegion(1, f[0], f[1])); });
         }},
        {"getCurrentVChipBlockStatus",
         [](PlayerImpl& p) {
             // Starts as true because the result is false: had it started as false, a method that
             // stored its result in the argument as well would go unnoticed.
             bool locked = true;
             EXPECT_FALSE(p.getCurrentVChipBlockStatus(&locked));
             EXPECT_TRUE(locked) << "out-arguments keep their values";
         }},
        {"getDTVDemodVersion",
         [](PlayerImpl& p) {
             expectKept<Dtv_Demod_Version>([&](auto& r) { EXPECT_FALSE(p.getDTVDemodVersion(E_DEMOD_DVB_C, &r)); });
         }},
        {"GetDemodDVBTInfo",
         [](PlayerImpl& p) {
             expectKept<Dtv_Demod_DVBT_info>([&](auto& r) { EXPECT_FALSE(p.GetDemodDVBTInfo(&r)); });
         }},
        {"GetDemodDVBCInfo",
         [](PlayerImpl& p) {
             expectKept<Dtv_Demod_DVBC_info>([&](auto& r) { EXPECT_FALSE(p.GetDemodDVBCInfo(&r)); });
         }},
        {"getLogoData",
         [](PlayerImpl& p) {
             // Gathers three separate out-arguments into one block for expectKept. The data array
             // must be the full kLogoDataSize, the amount the operation may write. With 2593 bytes
             // of data, three padding bytes come before width; they are filled and copied like the
             // rest, so they can't upset the comparison.
             struct Logo {
                 uint8_t data[IPlayerImpl::kLogoDataSize];
                 uint32_t width;
                 uint32_t height;
             };
             expectKept<Logo>([&](auto& l) { EXPECT_FALSE(p.getLogoData(l.data, l.width, l.height)); });
         }},
        {"getTransponderInfo",
         [](PlayerImpl& p) {
             expectKept<Dtv_DVBS_Transponder_Info>([&](auto& r) { EXPECT_FALSE(p.getTransponderInfo(1, 2, r)); });
         }},
        {"CH_ThirdApi_getTunerStatus",
         [](PlayerImpl& p) {
             // The same grouping for three pointers. The one-byte lock leaves three bytes of
             // padding at the end, 12 bytes in all, and these carry the fill pattern as well.
             struct Tuner {
                 uint32_t level;
                 uint32_t quality;
                 uint8_t lock;
             };
             expectKept<Tuner>([&](auto& t) { p.CH_ThirdApi_getTunerStatus(&t.level, &t.quality, &t.lock); });
         }},
        {"getRfInfo",
         [](PlayerImpl& p) {
             // Filled by position: 7 is the physical number, 8 the frequency and true the VHF
             // flag. The name is a String8, so fields are compared instead of memory.
             RfInfo info{7, 8, true, String8("kept")};
             p.getRfInfo(1, 2, info);
             EXPECT_EQ(info.frequency, 8);
             EXPECT_EQ(std::string(info.rfName.c_str()), "kept");
         }},
        {"getCurrentSignalInformation",
         [](PlayerImpl& p) {
             // The six numbers count up in declaration order, which makes the symbol rate, the
             // sixth, expected to be 6.
             ProgramSignalInfo info{1, 2, 3, 4, 5, 6, String8("kept")};
             p.getCurrentSignalInformation(info);
             EXPECT_EQ(info.symbolRate, 6);
             EXPECT_EQ(std::string(info.networkName.c_str()), "kept");
         }},
        {"getUserLocationInfo",
         [](PlayerImpl& p) {
             // Longitude comes before latitude in this record. The values differ in sign, so
             // mixing the two up would show.
             Dtv_DVBS_Location_Info info{String8("kept"), -120, 34};
             EXPECT_FALSE(p.getUserLocationInfo(0, info));
             EXPECT_EQ(info.longitude, -120);
             EXPECT_EQ(std::string(info.locationName.c_str()), "kept");
         }},
        {"getLanguageCode and getMheg5PfgContent",
         [](PlayerImpl& p) {
             // Both strings are checked in one comparison: if either is cleared or replaced, the
             // joined text is no longer "keptkept".
             String8 language("kept"), content("kept");
             p.getLanguageCode(language);
             p.getMheg5PfgContent(content);
             EXPECT_EQ(std::string(language.c_str()) + std::string(content.c_str()), "keptkept");
         }},
        {"the requests without a result",
         [](PlayerImpl& p) {
             // There is nothing to compare after these calls. The row shows that they return
             // without a connection, and the test that runs the table adds that they print
             // nothing.
             p.initOfflineDetection();
             p.setCcMode(1);
             p.initAtvVif();
             p.setChannelChangeFreezeMode(true);
             p.StartAutoStandardDetection();
             p.ForceVideoStandard(1);
             p.switchAudioTrack(1);
             p.setFavoriteRegion(1);
             p.setParental(-1);
             p.enableAutoClock();
             p.disableAutoClock();
             p.setTimeZone(1);
             p.setDebugMode(true);
             p.setChinaDvbcRegion(1);
             p.setCurrentEventStatus(1, true);
             p.setEasAudioDesired(true);
             p.setAntennaType(1);
             p.setCookiesEnabledAttribute();
             p.SetUserModeInterchange(1);
         }},
    };
    return table;
}

// Runs every row against the same facade, so no row may give it a connection; the rows after it
// would then no longer see defaults.
TEST(PlayerImplFacadeDefaults, EveryRequestAnswersItsDefaultSilently) {
    const sp<PlayerImpl> facade = new PlayerImpl();
    for (const DefaultCase& c : defaultCases()) {
        // The capture is opened and closed once per row, so stray output is charged to the
        // operation that made it. A failed check also reports to stdout, so its text turns up
        // again in the comparison below.
        testing::internal::CaptureStdout();
        c.check(*facade);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.operation << " prints nothing";
    }
}

// Every other request with a result answers false or 0 without a connection.
struct ZeroCase {
    const char* operation;
    // The result is widened to 64 bits, so bool, signed and unsigned 32-bit results all fit
    // without loss and can be compared with 0 in one way. A false becomes 0 and a true becomes 1.
    std::function<int64_t(PlayerImpl&)> call;
};

// These arguments live at namespace scope so that the lambdas below can use them without capturing
// anything. They are shared and not const: a row that changed one would change it for the rows
// that follow.
int32_t gpio[IPlayerImpl::kHdmiGpioCount] = {1, 2, 3, 4};
DTV_CaptionSettingOption_Type options = {};
Dtv_DVBS_Satellite_Info satellite{};
Dtv_DVBS_Transponder_Info transponder{};

// Only the value returned is looked at here. The arguments are mostly 1 or true, so a default of 0
// can't be mistaken for an argument handed back.
const std::vector<ZeroCase>& zeroCases() {
    static const std::vector<ZeroCase> table = {
        {"startPcModeAtuoTune", [](PlayerImpl& p) -> int64_t { return p.startPcModeAtuoTune(); }},
        {"closeTeletext", [](PlayerImpl& p) -> int64_t { return p.closeTeletext(); }},
        {"stopCc", [](PlayerImpl& p) -> int64_t { return p.stopCc(); }},
        {"doesCcExist", [](PlayerImpl& p) -> int64_t { return p.doesCcExist(); }},
        {"isHdmiMode", [](PlayerImpl& p) -> int64_t { return p.isHdmiMode(); }},
        {"hasTeletextSignal", [](PlayerImpl& p) -> int64_t { return p.hasTeletextSignal(); }},
        {"hasTeletextClockSignal", [](PlayerImpl& p) -> int64_t { return p.hasTeletextClockSignal(); }},
        {"isTeletextDisplayed", [](PlayerImpl& p) -> int64_t { return p.isTeletextDisplayed(); }},
        {"isTeletextSubtitleChannel", [](PlayerImpl& p) -> int64_t { return p.isTeletextSubtitleChannel(); }},
        {"openTeletext", [](PlayerImpl& p) -> int64_t { return p.openTeletext(1); }},
        {"sendTeletextCommand", [](PlayerImpl& p) -> int64_t { return p.sendTeletextCommand(1); }},
        {"openPAT", [](PlayerImpl& p) -> int64_t { return p.openPAT(1); }},
        {"setHPosition", [](PlayerImpl& p) -> int64_t { return p.setHPosition(1); }},
        {"setPhase", [](PlayerImpl& p) -> int64_t { return p.setPhase(1); }},
        {"setSize", [](PlayerImpl& p) -> int64_t { return p.setSize(1); }},
        {"setVPosition", [](PlayerImpl& p) -> int64_t { return p.setVPosition(1); }},
        {"startCc", [](PlayerImpl& p) -> int64_t { return p.startCc(); }},
        {"setMirror", [](PlayerImpl& p) -> int64_t { return p.setMirror(true); }},
        {"disableAutoScartOut", [](PlayerImpl& p) -> int64_t { return p.disableAutoScartOut(); }},
        {"enableAutoScartOut", [](PlayerImpl& p) -> int64_t { return p.enableAutoScartOut(); }},
        {"sendMheg5Command", [](PlayerImpl& p) -> int64_t { return p.sendMheg5Command(1); }},
        {"sendMheg5IcsCommand", [](PlayerImpl& p) -> int64_t { return p.sendMheg5IcsCommand(1, 1); }},
        {"isMheg5Running", [](PlayerImpl& p) -> int64_t { return p.isMheg5Running(); }},
        {"detectInputSource", [](PlayerImpl& p) -> int64_t { return p.detectInputSource(1); }},
        {"setHDMIGPIO", [](PlayerImpl& p) -> int64_t { return p.setHDMIGPIO(gpio); }},
        {"getAirChannelType", [](PlayerImpl& p) -> int64_t { return p.getAirChannelType(); }},
        {"exitPreviewCC", [](PlayerImpl& p) -> int64_t { return p.exitPreviewCC(); }},
        {"createPreviewCCWindow", [](PlayerImpl& p) -> int64_t { return p.createPreviewCCWindow(); }},
        {"drawPreviewCC", [](PlayerImpl& p) -> int64_t { return p.drawPreviewCC(&options); }},
        {"disableAft", [](PlayerImpl& p) -> int64_t { return p.disableAft(); }},
        {"enableAft", [](PlayerImpl& p) -> int64_t { return p.enableAft(); }},
        {"isAftEnabled", [](PlayerImpl& p) -> int64_t { return p.isAftEnabled(); }},
        {"saveAtvProgram", [](PlayerImpl& p) -> int64_t { return p.saveAtvProgram(1); }},
        {"playCurrentProgram", [](PlayerImpl& p) -> int64_t { return p.playCurrentProgram(); }},
        {"setManualTuneByFreq", [](PlayerImpl& p) -> int64_t { return p.setManualTuneByFreq(1); }},
        {"setManualTuneByRf", [](PlayerImpl& p) -> int64_t { return p.setManualTuneByRf(1); }},
        {"changeManualScanRF", [](PlayerImpl& p) -> int64_t { return p.changeManualScanRF(1); }},
        {"setAudioMode", [](PlayerImpl& p) -> int64_t { return p.setAudioMode(1); }},
        {"unlockChannel", [](PlayerImpl& p) -> int64_t { return p.unlockChannel(); }},
        {"setCountry", [](PlayerImpl& p) -> int64_t { return p.setCountry(1); }},
        {"autostartApplication", [](PlayerImpl& p) -> int64_t { return p.autostartApplication(); }},
        {"startApplication", [](PlayerImpl& p) -> int64_t { return p.startApplication(1, 1); }},
        {"stopApplication", [](PlayerImpl& p) -> int64_t { return p.stopApplication(); }},
        {"enableGinga", [](PlayerImpl& p) -> int64_t { return p.enableGinga(); }},
        {"disableGigna", [](PlayerImpl& p) -> int64_t { return p.disableGigna(); }},
        {"isGingaEnabled", [](PlayerImpl& p) -> int64_t { return p.isGingaEnabled(); }},
        {"isGingaRunning", [](PlayerImpl& p) -> int64_t { return p.isGingaRunning(); }},
        {"processKey", [](PlayerImpl& p) -> int64_t { return p.processKey(1, true); }},
        {"setVChipGuideline", [](PlayerImpl& p) -> int64_t { return p.setVChipGuideline(1, 1, 1, 1); }},
        {"getEasProgressSatus", [](PlayerImpl& p) -> int64_t { return p.getEasProgressSatus(); }},
        {"enterPassToUnlockUnratedByUser",
         [](PlayerImpl& p) -> int64_t { return p.enterPassToUnlockUnratedByUser(true); }},
        {"enterPassToUnlockByUser", [](PlayerImpl& p) -> int64_t { return p.enterPassToUnlockByUser(true); }},
        {"setAudioMute", [](PlayerImpl& p) -> int64_t { return p.setAudioMute(1, 1); }},
        {"setAutoSync", [](PlayerImpl& p) -> int64_t { return p.setAutoSync(true); }},
        {"getCurrentSatelliteNumber", [](PlayerImpl& p) -> int64_t { return p.getCurrentSatelliteNumber(); }},
        {"setCurrentSatelliteNumber", [](PlayerImpl& p) -> int64_t { return p.setCurrentSatelliteNumber(1); }},
        {"getTransponderCount", [](PlayerImpl& p) -> int64_t { return p.getTransponderCount(1); }},
        {"getCurrentTransponderNumber", [](PlayerImpl& p) -> int64_t { return p.getCurrentTransponderNumber(); }},
        {"setCurrentTransponderNumber", [](PlayerImpl& p) -> int64_t { return p.setCurrentTransponderNumber(1); }},
        {"updateSatelliteInfo", [](PlayerImpl& p) -> int64_t { return p.updateSatelliteInfo(1, satellite); }},
        {"updateTransponderInfo", [](PlayerImpl& p) -> int64_t { return p.updateTransponderInfo(1, 1, transponder); }},
        {"addSatelliteInfo", [](PlayerImpl& p) -> int64_t { return p.addSatelliteInfo(satellite); }},
        {"addTransponderInfo", [](PlayerImpl& p) -> int64_t { return p.addTransponderInfo(1, transponder); }},
        {"deleteSatelliteInfo", [](PlayerImpl& p) -> int64_t { return p.deleteSatelliteInfo(1); }},
        {"deleteTransponderInfo", [](PlayerImpl& p) -> int64_t { return p.deleteTransponderInfo(1, 1); }},
        {"verifySlotFrequency", [](PlayerImpl& p) -> int64_t { return p.verifySlotFrequency(); }},
        {"setDishLNBPowerMode", [](PlayerImpl& p) -> int64_t { return p.setDishLNBPowerMode(1); }},
        {"setDish22KMode", [](PlayerImpl& p) -> int64_t { return p.setDish22KMode(1); }},
        {"setDishToneburstMode", [](PlayerImpl& p) -> int64_t { return p.setDishToneburstMode(1); }},
        {"setDiSEqCSwitchPort", [](PlayerImpl& p) -> int64_t { return p.setDiSEqCSwitchPort(1, 1); }},
        {"sendDiSEqCMotorCommand", [](PlayerImpl& p) -> int64_t { return p.sendDiSEqCMotorCommand(1); }},
        {"getUserLocationCount", [](PlayerImpl& p) -> int64_t { return p.getUserLocationCount(); }},
        {"isHbbTVEnabled", [](PlayerImpl& p) -> int64_t { return p.isHbbTVEnabled(); }},
        {"isAnyHbbTVApplicationRunning", [](PlayerImpl& p) -> int64_t { return p.isAnyHbbTVApplicationRunning(); }},
        {"hbbtvKeyHandler", [](PlayerImpl& p) -> int64_t { return p.hbbtvKeyHandler(1); }},
        {"getHdmiColorSpace", [](PlayerImpl& p) -> int64_t { return p.getHdmiColorSpace(); }},
        {"CH_ThirdApi_prepare", [](PlayerImpl& p) -> int64_t { return p.CH_ThirdApi_prepare(); }},
        {"CH_ThirdApi_release", [](PlayerImpl& p) -> int64_t { return p.CH_ThirdApi_release(); }},
        {"CH_ThirdApi_stop", [](PlayerImpl& p) -> int64_t { return p.CH_ThirdApi_stop(); }},
        {"CH_ThirdApi_isPlaying", [](PlayerImpl& p) -> int64_t { return p.CH_ThirdApi_isPlaying(); }},
        {"CH_ThirdApi_getPlayerStatus", [](PlayerImpl& p) -> int64_t { return p.CH_ThirdApi_getPlayerStatus(); }},
    };
    return table;
}

// The counterpart of the defaults test for results that need no check of their own: one comparison
// with 0 serves the whole table, and the silence rule is the same.
TEST(PlayerImplFacadeDefaults, EveryOtherResultIsFalseOrZero) {
    const sp<PlayerImpl> facade = new PlayerImpl();
    for (const ZeroCase& c : zeroCases()) {
        testing::internal::CaptureStdout();
        // Must stay between the start of the capture and its end, so that anything the call prints
        // is seen by the next comparison.
        EXPECT_EQ(c.call(*facade), 0) << c.operation;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.operation << " prints nothing";
    }
}

}  // namespace
