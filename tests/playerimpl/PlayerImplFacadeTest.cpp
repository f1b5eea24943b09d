// The PlayerImpl facade across real processes, against the test service.
#include <functional>

#include "PlayerEventCases.h"
#include "PlayerProcessFixture.h"

using namespace android;
using namespace koral::test;
using playertest::eventCases;

namespace {

using PlayerImplFacade = PlayerProcessTest;

TEST_F(PlayerImplFacade, ConnectLooksTheServiceUpAndRequestsReachIt) {
    startService();
    startPool();
    const sp<PlayerImpl> facade = PlayerImpl::connect();
    ASSERT_NE(facade, nullptr);
    EXPECT_NE(PlayerImpl::getPlayerImplService(), nullptr);
    EXPECT_EQ(facade->getDtvRouteCount(), kTestRouteCount);
    // The test service writes 1 for this request, and the facade hands that back as true.
    EXPECT_TRUE(facade->isSignalStable());
    ASSERT_TRUE(out->waitFor("svc: conn 1 code 12\n"));

    const sp<PlayerImpl> second = PlayerImpl::connect();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getDtvRouteCount(), kTestRouteCount);
    // The second facade has sent only the route count request, so code 55 on conn 2 is that
    // request, arriving on a connection of its own.
    ASSERT_TRUE(out->waitFor("svc: conn 2 code 55\n"));
    EXPECT_EQ(occurrences(out->text(), "not published"), 0) << "the second connect uses the cached entry";
}

TEST_F(PlayerImplFacade, EveryEventReachesTheListenerOperationOfTheSameName) {
    startService();
    startPool();
    const sp<PlayerImpl> facade = PlayerImpl::connect();
    ASSERT_NE(facade, nullptr);
    const sp<PlayerListener> listener = new PlayerListener();
    EXPECT_EQ(facade->setListener(listener), NO_ERROR);
    // Posting writes no reply word, so a call that succeeds reads 0 from the empty parcel; a
    // failed status would come back as -1.
    ASSERT_EQ(control(PLAYER_POST_ALL), 0);
    ASSERT_TRUE(listener->waitFor(eventCases().size()));
    const auto events = listener->events();
    ASSERT_EQ(events.size(), eventCases().size());
    fflush(stdout);  // the "Receive " lines of this process
    // The counts in the loop work on the text captured so far, so this Receive line is awaited
    // before they are taken.
    ASSERT_TRUE(out->waitFor("Receive EVENT_PLAYER_4K2K_Play_TYPE\n"));
    for (size_t i = 0; i < events.size(); ++i) {
        const playertest::EventCase& expected = eventCases()[i];
        // Events are matched to the table by position, so their order of arrival is checked along
        // with their content.
        EXPECT_EQ(events[i].operation, expected.operation) << expected.code;
        EXPECT_EQ(events[i].values, expected.payload) << expected.code;
        if (expected.logged) {
            EXPECT_EQ(occurrences(out->text(), std::string("Send ") + expected.enumerator + "\n"), 1);
            EXPECT_EQ(occurrences(out->text(), std::string("Receive ") + expected.enumerator + "\n"), 1);
        }
    }
    // The cases the scan tests rely on, spelled out.
    EXPECT_EQ(events[11].operation, "PostEvent_EpgTimerSimulcast");
    // Indexes run one behind the codes: events[2] is code 3, events[4] is code 5 and events[17] is
    // code 18.
    EXPECT_EQ(events[2].values[0], wire::W(100)) << "code 3: percent";
    EXPECT_EQ(events[2].values[1], wire::W(876250)) << "code 3: frequency in kHz";
    EXPECT_EQ(events[4].values[0], wire::W(8)) << "code 5: end of scan";
    EXPECT_EQ(events[17].values[0], wire::W(5000)) << "code 18: the value itself";
}

TEST_F(PlayerImplFacade, AfterDisconnectRequestsAnswerDefaultsWithoutTraffic) {
    startService();
    startPool();
    const sp<PlayerImpl> facade = PlayerImpl::connect();
    ASSERT_NE(facade, nullptr);
    const sp<PlayerListener> listener = new PlayerListener();
    facade->setListener(listener);
    facade->disconnect();
    // Code 1 is the disconnect's own request. Its line is awaited before the first count is read,
    // since a disconnect counted later would look like traffic.
    ASSERT_TRUE(out->waitFor("svc: conn 1 code 1\n"));
    // This control goes to the entry object and not to a connection, so reading the count does not
    // raise it.
    const int32_t before = control(PLAYER_REQUEST_COUNT);

    // -1 and 0xFFFF cannot be mistaken for the 1 that the service writes for these requests.
    EXPECT_EQ(facade->getVideoStandard(), -1);
    EXPECT_EQ(facade->getAntennaType(), 0xFFFF);
    EXPECT_EQ(facade->getCurrentRatingInformation().size(), 0u);
    EXPECT_FALSE(facade->isSignalStable());
    facade->setEasProgressDone();
    MwAtscEasInfo info = {};
    EXPECT_FALSE(facade->getEASInProgress(&info));
    Parcel request, reply;
    // NO_ERROR is no sign of an answer here: it is also what an unconnected facade returns.
    EXPECT_EQ(facade->getRrtInformation(request, &reply), NO_ERROR);
    facade->disconnect();

    EXPECT_EQ(control(PLAYER_REQUEST_COUNT), before) << "nothing was sent";
    EXPECT_TRUE(listener->events().empty()) << "a disconnect is no death";
}

TEST_F(PlayerImplFacade, DeathOfTheConnectionIsReportedOnceAndLeavesDefaults) {
    const pid_t service = startService();
    startPool();
    const sp<PlayerImpl> facade = PlayerImpl::connect();
    ASSERT_NE(facade, nullptr);
    const sp<PlayerListener> listener = new PlayerListener();
    facade->setListener(listener);
    kill(service, SIGKILL);
    ASSERT_TRUE(listener->waitFor(1));
    EXPECT_EQ(facade->getDtvRouteCount(), -1);
    EXPECT_FALSE(facade->isSignalStable());
    facade->disconnect();
    // A disconnect after the death and a second death notice, called by hand, must both leave the
    // listener with the one event it already has.
    facade->binderDied(wp<IBinder>());
    const auto events = listener->events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].operation, "PostEvent_QvServiceDeadth");
    EXPECT_EQ(events[0].values, (wire::Items{wire::W(0), wire::W(0)}));
}

}  // namespace
