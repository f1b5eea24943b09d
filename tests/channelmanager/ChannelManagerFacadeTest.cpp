// The ChannelManager facade across real processes, against the test service.
#include "ChannelProcessFixture.h"

using namespace android;
using namespace koral::test;
using wire::W;

namespace {

using ChannelManagerFacade = ChannelProcessTest;

TEST_F(ChannelManagerFacade, ConnectedRequestsReachTheService) {
    startService();
    startPool();
    const sp<ChannelManager> facade = ChannelManager::connect();
    ASSERT_NE(facade, nullptr);
    EXPECT_EQ(facade->getProgramCount(E_COUNT_DTV), kTestProgramCount);
    facade->programUp(E_PROG_LOOP_ALL);
    EXPECT_TRUE(facade->changeToFirstService(E_KRSV_FIRST_SERVICE_DTV, 1));
    // The service prints from another process, so its line has to be waited for before the text is
    // read. Counting exactly 1 below then shows that neither of the other requests was sent twice.
    ASSERT_TRUE(out->waitFor("svc: conn 1 code 3\n"));
    const std::string text = out->text();
    EXPECT_EQ(occurrences(text, "svc: conn 1 code 17\n"), 1) << text;
    EXPECT_EQ(occurrences(text, "svc: conn 1 code 11\n"), 1) << text;
}

TEST_F(ChannelManagerFacade, TwoConnectsGiveTwoIndependentObjects) {
    startService();
    startPool();
    // The declarators are initialised in order, so `one` is the service's connection 1 and `two`
    // its connection 2. The numbers passed to post() and those in the log lines below rely on
    // that.
    const Client one = connectClient(), two = connectClient();
    ASSERT_NE(one.facade, nullptr);
    ASSERT_NE(two.facade, nullptr);
    EXPECT_NE(one.facade, two.facade);
    const sp<ChannelManager>& first = one.facade;
    const sp<ChannelManager>& second = two.facade;
    const sp<TestListener>& firstListener = one.listener;
    const sp<TestListener>& secondListener = two.listener;

    // Each event goes to the facade whose connection it came on.
    ASSERT_EQ(post(2, 5, -1, 7), NO_ERROR);
    // The event was posted to connection 2 with 5, -1, 7. Connection 2 goes first, so a facade
    // that sent everything to the earliest listener would time out here.
    ASSERT_TRUE(secondListener->waitFor(1));
    ASSERT_EQ(post(1, 8, 9, 10), NO_ERROR);
    ASSERT_TRUE(firstListener->waitFor(1));
    // Both events have arrived by now, so one event each means that neither was also delivered to
    // the other listener.
    EXPECT_EQ(firstListener->events().size(), 1u);
    EXPECT_EQ(secondListener->events().size(), 1u);
    EXPECT_EQ(secondListener->events()[0].args, (wire::Items{W(5), W(-1), W(7)}));
    EXPECT_EQ(firstListener->events()[0].args, (wire::Items{W(8), W(9), W(10)}));

    // Ending one connection leaves the other.
    first->disconnect();
    // This redirects the test process's own output only. The service, already running as a
    // separate process, keeps writing to `out`, so the facade's line is compared without any
    // service lines mixed in.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(first->deleteAllMainList());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "get mChannelManager Error\n");
    EXPECT_TRUE(second->deleteAllMainList());
    // The second facade's request went out after the refused one on the first, so the text is read
    // only once its line is in. Code 1 is the disconnect: it must show for connection 1 and not
    // for connection 2, while code 27 must be missing for connection 1.
    ASSERT_TRUE(out->waitFor("svc: conn 2 code 27\n"));
    const std::string text = out->text();
    EXPECT_EQ(occurrences(text, "svc: connect 1\n"), 1) << text;
    EXPECT_EQ(occurrences(text, "svc: connect 2\n"), 1) << text;
    EXPECT_EQ(occurrences(text, "svc: conn 1 code 1\n"), 1) << text;
    EXPECT_EQ(occurrences(text, "svc: conn 1 code 27\n"), 0) << text;
    EXPECT_EQ(occurrences(text, "svc: conn 2 code 1\n"), 0) << text;
}

TEST_F(ChannelManagerFacade, ReferenceServicesCountSaysNotImplementedAndStillAsks) {
    startService();
    startPool();
    const sp<ChannelManager> facade = ChannelManager::connect();
    ASSERT_NE(facade, nullptr);
    testing::internal::CaptureStdout();
    // The printed line does not replace the request: the count still comes from the service's
    // reply, and code 18 must appear in its log.
    EXPECT_EQ(facade->getNvodReferenceServicesCount(), kTestNvodCount);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Not Implement\n");
    ASSERT_TRUE(out->waitFor("svc: conn 1 code 18\n"));
}

TEST_F(ChannelManagerFacade, DeathOfTheServiceRaisesTheDeathSlotOnceAndLeavesDefaults) {
    const pid_t service = startService();
    startPool();
    const Client one = connectClient(), two = connectClient();
    ASSERT_NE(one.facade, nullptr);
    ASSERT_NE(two.facade, nullptr);

    kill(service, SIGKILL);
    ASSERT_TRUE(one.listener->waitFor(1));
    ASSERT_TRUE(two.listener->waitFor(1));
    for (const sp<TestListener>& listener : {one.listener, two.listener}) {
        const std::vector<wire::Event> events = listener->events();
        // waitFor(1) only shows that an event came. The size check is what rules out a second one
        // by this time, and the zeros are the arguments that a death event carries.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].slot, kDeathSlot);
        EXPECT_EQ(events[0].args, (wire::Items{W(0), W(0), W(0)}));
    }

    // The connection is gone: the defaults and their lines, not a dead proxy's zeros.
    testing::internal::CaptureStdout();
    const sp<ChannelManager>& first = one.facade;
    EXPECT_FALSE(first->changeProgramList());
    EXPECT_EQ(first->getProgramCount(E_COUNT_ATV), 0);
    ProgramInfoQueryCriteria query = {};
    ProgramInfo info = {};
    // A marker value: it must still be 12 at the end, which shows that a failed query leaves the
    // caller's struct alone.
    info.number = 12;
    first->getProgramInfo(query, E_INFO_CURRENT, &info);
    first->disconnect();
    // Four calls give just two lines. The text ends with the one from getProgramInfo, so the
    // disconnect after it prints nothing on a connection that is already gone.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "get mChannelManager Error\ngetProgramInfo Error\n");
    EXPECT_EQ(info.number, 12);
    // Disconnecting after the death must not raise the slot a second time.
    EXPECT_EQ(one.listener->events().size(), 1u);
}

TEST_F(ChannelManagerFacade, ConnectionThatDiedIsNotRaisedAfterDisconnect) {
    const pid_t service = startService();
    startPool();
    const Client gone = connectClient(), watched = connectClient();
    ASSERT_NE(gone.facade, nullptr);
    ASSERT_NE(watched.facade, nullptr);
    gone.facade->disconnect();
    // Waits until the service has logged the disconnect, since it can print nothing more once it
    // is killed.
    ASSERT_TRUE(out->waitFor("svc: conn 1 code 1\n"));

    kill(service, SIGKILL);
    // The facade still connected serves as the control: its event proves that the death was
    // noticed in this process. Without that wait, the empty list below could pass merely because
    // it was read too early.
    ASSERT_TRUE(watched.listener->waitFor(1));
    EXPECT_TRUE(gone.listener->events().empty()) << "a disconnected facade no longer watches its connection";
}

}  // namespace
