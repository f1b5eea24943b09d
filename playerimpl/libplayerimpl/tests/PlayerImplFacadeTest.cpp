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

void deliver(const sp<PlayerImpl>& facade, const EventCase& event) {
    Parcel data, reply;
    data.writeInterfaceToken(String16(kClientToken));
    wire::append(data, event.payload);
    testing::internal::CaptureStdout();
    EXPECT_EQ(IInterface::asBinder(facade)->transact(event.code, data, &reply), NO_ERROR) << event.code;
    testing::internal::GetCapturedStdout();
}

TEST(PlayerImplFacadeEvents, EveryEventReachesTheListenerOperationOfTheSameName) {
    const sp<PlayerImpl> facade = new PlayerImpl();
    const sp<ListenerRecorder> listener = new ListenerRecorder();
    EXPECT_EQ(facade->setListener(listener), NO_ERROR);
    for (const EventCase& event : eventCases()) deliver(facade, event);
    const auto events = listener->events();
    ASSERT_EQ(events.size(), eventCases().size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].operation, eventCases()[i].operation) << eventCases()[i].code;
        EXPECT_EQ(events[i].values, eventCases()[i].payload) << eventCases()[i].code;
    }
}

TEST(PlayerImplFacadeEvents, WithoutAListenerEventsAreDropped) {
    const sp<PlayerImpl> facade = new PlayerImpl();
    const sp<ListenerRecorder> listener = new ListenerRecorder();
    facade->setListener(listener);
    EXPECT_EQ(facade->setListener(nullptr), NO_ERROR);
    deliver(facade, eventCases()[2]);
    facade->PostEvent_QvServiceDeadth(0, 0);
    EXPECT_TRUE(listener->events().empty());
}

TEST(PlayerImplFacadeEvents, DeathWithoutAConnectionTellsNobody) {
    const sp<PlayerImpl> facade = new PlayerImpl();
    const sp<ListenerRecorder> listener = new ListenerRecorder();
    facade->setListener(listener);
    facade->binderDied(wp<IBinder>());
    facade->disconnect();
    EXPECT_TRUE(listener->events().empty());
}

// The defaults table: each request on a facade without a connection.
struct DefaultCase {
    const char* operation;
    std::function<void(PlayerImpl&)> check;
};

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
             memset(&info, 0x12, sizeof(info));
             EXPECT_FALSE(p.getEASInProgress(&info));
             EXPECT_EQ(info.u8VerNum, 0x12) << "out-arguments keep their values";
         }},
        {"setEasProgressDone", [](PlayerImpl& p) { p.setEasProgressDone(); }},
        {"getCurrentSatelliteCount", [](PlayerImpl& p) { EXPECT_EQ(p.getCurrentSatelliteCount(), 0); }},
        {"getSatelliteInfo",
         [](PlayerImpl& p) {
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
    };
    return table;
}

TEST(PlayerImplFacadeDefaults, EveryRequestAnswersItsDefaultSilently) {
    const sp<PlayerImpl> facade = new PlayerImpl();
    for (const DefaultCase& c : defaultCases()) {
        testing::internal::CaptureStdout();
        c.check(*facade);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.operation << " prints nothing";
    }
}

}  // namespace
