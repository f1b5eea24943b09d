// The TvManager facade across real processes, against the test service.
#include <atomic>
#include <thread>

#include "TvProcessFixture.h"

using namespace android;
using namespace koral::test;

namespace {

using TvManagerFacade = TvServiceTest;

TEST_F(TvManagerFacade, StaticOperationConnectsOnDemandAndRecordsTheFacade) {
    // Nothing is recorded yet, so the facade found after the next call must come from that call's
    // own connect.
    EXPECT_EQ(TvManager::getTvManager(), nullptr);
    EXPECT_EQ(TvManager::getCurrentInputSource(), kTestInputSource);
    const sp<TvManager> current = TvManager::getTvManager();
    ASSERT_NE(current, nullptr);

    // The recorded facade is the client the service posts to.
    const sp<TestListener> listener = new TestListener();
    current->setListener(listener);
    // The control request travels on the class-wide connection, and the service answers with a
    // callback to the client that opened it. Slot 4 is the number TestListener gives to
    // PostEvent_SignalLock.
    ASSERT_EQ(control(TV_POST_SIGNAL_LOCK, {1, 2, 3}), NO_ERROR);
    ASSERT_TRUE(listener->waitFor(1));
    EXPECT_EQ(listener->events()[0].slot, 4);
    EXPECT_EQ(listener->events()[0].args, words({1, 2, 3}));

    // The source must stay below kHeldSource; from that value on, the service holds the switch
    // until a release, which this test never sends.
    EXPECT_TRUE(TvManager::setInputSource(5));
    ASSERT_TRUE(out->waitFor("svc: conn 1 end switch 5\n"));  // the latest line: all others came before it
    const std::string text = out->text();
    EXPECT_EQ(occurrences(text, "svc: connect "), 1) << text;
    EXPECT_EQ(occurrences(text, "svc: conn 1 code 9\n"), 1) << text;
    EXPECT_EQ(occurrences(text, "svc: conn 1 begin switch 5\n"), 1) << text;
    EXPECT_EQ(occurrences(text, logLine('D', "TvManager", "TvManager setInputSource1111")), 1) << text;
}

TEST_F(TvManagerFacade, SecondConnectUsesTheCachedEntryAndTheNewestConnectionServes) {
    const sp<TvManager> first = TvManager::connect();
    ASSERT_NE(first, nullptr);

    // With the registry gone, a second lookup could not succeed.
    const sp<DeathWatch> registryGone = new DeathWatch();
    IInterface::asBinder(defaultServiceManager())->linkToDeath(registryGone);
    // The watch is linked before the kill, and the test waits for its notice because kill can
    // return before the process is gone.
    kill(world->serviceManagerPid(), SIGKILL);
    ASSERT_TRUE(registryGone->wait());

    const sp<TvManager> second = TvManager::connect();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(TvManager::getTvManager(), nullptr) << "only an on-demand connection is recorded";

    EXPECT_EQ(TvManager::getCurrentInputSource(), kTestInputSource);
    const sp<TestListener> firstListener = new TestListener(), secondListener = new TestListener();
    first->setListener(firstListener);
    second->setListener(secondListener);
    // The newest connection carries this control request, so the event goes to the client of
    // connection 2. The first listener is checked only after the second has its event, when a
    // wrongly routed one would have had its chance to arrive.
    ASSERT_EQ(control(TV_POST_SIGNAL_LOCK, {7, 8, 9}), NO_ERROR);
    ASSERT_TRUE(secondListener->waitFor(1));
    EXPECT_TRUE(firstListener->events().empty());

    ASSERT_TRUE(out->waitFor("svc: conn 2 code 9\n"));
    const std::string text = out->text();
    EXPECT_EQ(occurrences(text, "svc: connect 1\n"), 1) << text;
    EXPECT_EQ(occurrences(text, "svc: connect 2\n"), 1) << text;
    EXPECT_EQ(occurrences(text, "svc: conn 2 code 9\n"), 1) << text;
    // Control codes leave no "code" line, because the service branches to them before it prints. A
    // count of 0 thus covers the facade's ordinary requests.
    EXPECT_EQ(occurrences(text, "svc: conn 1 code"), 0) << text;
    EXPECT_EQ(occurrences(text, "not published"), 0) << text;
}

// The death notice of an older facade's connection, which a newer connect
// replaced, leaves the newer one in place; the death of the current one
// clears it, and the next static operation connects again.
TEST_F(TvManagerFacade, OnlyTheDeathOfTheCurrentConnectionClearsIt) {
    const sp<TvManager> first = TvManager::connect();
    ASSERT_NE(first, nullptr);
    const sp<ITvManager> older = TvManager::getITvManager();
    const sp<TvManager> second = TvManager::connect();
    ASSERT_NE(second, nullptr);
    const sp<ITvManager> newer = TvManager::getITvManager();
    // The comparisons below mean something only if the two connects gave different interface
    // objects.
    ASSERT_NE(older, newer);

    // The notices are delivered by direct calls while the service stays alive. This fixes their
    // order, which real deaths could not do.
    first->binderDied(IInterface::asBinder(older));
    EXPECT_EQ(TvManager::getITvManager(), newer);
    // A null reference matches no connection, so it must not clear the current one either.
    first->binderDied(wp<IBinder>());
    EXPECT_EQ(TvManager::getITvManager(), newer);

    second->binderDied(IInterface::asBinder(newer));
    const sp<ITvManager> again = TvManager::getITvManager();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, newer);
    EXPECT_EQ(TvManager::getCurrentInputSource(), kTestInputSource);
}

TEST_F(TvManagerFacade, InstanceOperationsBeforeAnyConnectSendNothing) {
    // A facade constructed directly has no connection behind it, unlike one returned by connect().
    const sp<TvManager> facade = new TvManager();
    EXPECT_FALSE(facade->setOfflineDetEnable(true));
    EXPECT_FALSE(facade->setVideoExMute(true, 1, 2, 3));
    EXPECT_FALSE(facade->setAVoutEnable(1, 2, 3));
    facade->setLedBreathOption(1);
    facade->start3DDetect();
    // The first request that reaches the service is the on-demand connect's.
    EXPECT_EQ(TvManager::getCurrentDtvRoute(), 1);
    ASSERT_TRUE(out->waitFor("svc: conn 1 code 35\n"));
    const std::string text = out->text();
    // Equal positions mean that the first service line of the whole output is the connect. A
    // request sent by one of the calls above would have printed an earlier line, or opened a
    // connection of its own.
    EXPECT_EQ(text.find("svc: "), text.find("svc: connect 1\n")) << text;
    EXPECT_EQ(occurrences(text, "svc: conn 1 code"), 1) << text;

    // Once connected, instance operations use the class-wide connection.
    EXPECT_TRUE(facade->setOfflineDetEnable(true));
    EXPECT_TRUE(out->waitFor("svc: conn 1 code 85\n"));
}

TEST_F(TvManagerFacade, DisconnectEndsTheConnectionAndTheNextStaticOperationConnectsAgain) {
    ASSERT_NE(TvManager::connect(), nullptr);
    TvManager::disconnect();
    EXPECT_TRUE(out->waitFor("svc: conn 1 code 1\n"));
    TvManager::disconnect();  // nothing left to end
    EXPECT_EQ(TvManager::getCurrentInputSource(), kTestInputSource);
    ASSERT_TRUE(out->waitFor("svc: conn 2 code 9\n"));
    const std::string text = out->text();
    // The newline keeps a code such as 10 from matching, and the missing connection number lets a
    // DISCONNECT on either connection count. The wait for connection 2 comes first, so a second
    // DISCONNECT would already be in the text.
    EXPECT_EQ(occurrences(text, "code 1\n"), 1) << text;
    EXPECT_EQ(occurrences(text, "svc: conn 2 code 9\n"), 1) << text;
}

TEST_F(TvManagerFacade, DeathOfTheServiceRaisesSlotEightOnceAndTheNextOperationConnectsAfresh) {
    // An on-demand connect is used here because it records the facade; after connect() the null
    // check at the end of this sequence would hold without any death.
    ASSERT_EQ(TvManager::getCurrentInputSource(), kTestInputSource);
    const sp<TvManager> facade = TvManager::getTvManager();
    ASSERT_NE(facade, nullptr);
    const sp<TestListener> listener = new TestListener();
    facade->setListener(listener);
    // Linked after the facade's own death notifier, so told after it.
    const sp<DeathWatch> entryGone = new DeathWatch();
    IInterface::asBinder(TvManager::getTvManagerService())->linkToDeath(entryGone);

    kill(service, SIGKILL);
    ASSERT_TRUE(listener->waitFor(1));
    // The listener's event alone does not show that the death handling has finished. The later
    // notice does, so the recorded facade can be checked without a race.
    ASSERT_TRUE(entryGone->wait());
    EXPECT_EQ(listener->events()[0].slot, 8);
    EXPECT_EQ(listener->events()[0].args, words({0, 0, 0}));
    EXPECT_EQ(TvManager::getTvManager(), nullptr);

    // The cached entry died with the service: only a fresh lookup finds the new one.
    startService();
    EXPECT_EQ(TvManager::getCurrentInputSource(), kTestInputSource);
    EXPECT_NE(TvManager::getTvManager(), nullptr);
    // The restarted process counts its connections from 1 again while the output keeps the old
    // lines, so the second "connect 1" is the one that belongs to the new service.
    EXPECT_TRUE(out->waitFor("svc: connect 1\n", 2));
    EXPECT_EQ(listener->events().size(), 1u) << "slot 8 is raised once";
}

TEST_F(TvManagerFacade, InputSourceSwitchesOfTwoThreadsRunOneAfterTheOther) {
    ASSERT_NE(TvManager::connect(), nullptr);
    // The service keeps this switch open until it is released, which gives the second thread time
    // to run into the lock. Waiting for the begin line fixes which thread is first.
    std::thread first([] { EXPECT_TRUE(TvManager::setInputSource(kHeldSource)); });
    ASSERT_TRUE(out->waitFor("begin switch"));
    std::thread second([] { EXPECT_TRUE(TvManager::setInputSource(kHeldSource + 1, true, false, true)); });
    // Both have logged before taking the switch lock; the second waits for the first.
    const std::string debugLine = "D/TvManager( ";
    ASSERT_TRUE(out->waitFor(debugLine, 2));
    // This goes out while the first switch is still unanswered, so the service needs another
    // thread free to take it.
    ASSERT_EQ(control(TV_RELEASE_SWITCH), NO_ERROR);
    ASSERT_TRUE(out->waitFor("begin switch", 2));
    ASSERT_EQ(control(TV_RELEASE_SWITCH), NO_ERROR);
    first.join();
    second.join();

    ASSERT_TRUE(out->waitFor("end switch", 2));
    const std::string text = out->text();
    const size_t end1 = text.find("end switch");
    // The search restarts one character after the first match and so finds the second begin.
    // Serialised calls print begin, end, begin, end, which puts end1 before begin2; overlapping
    // calls would print begin, begin and fail.
    const size_t begin2 = text.find("begin switch", text.find("begin switch") + 1);
    ASSERT_NE(end1, std::string::npos) << text;
    EXPECT_LT(end1, begin2) << text;
    EXPECT_EQ(occurrences(text, "): TvManager setInputSource1111\n"), 2) << text;
}

TEST_F(TvManagerFacade, EventWithoutListenerIsDropped) {
    const sp<TvManager> facade = TvManager::connect();
    ASSERT_NE(facade, nullptr);
    ASSERT_EQ(control(TV_POST_SIGNAL_LOCK, {1, 1, 1}), NO_ERROR);
    const sp<TestListener> listener = new TestListener();
    facade->setListener(listener);
    ASSERT_EQ(control(TV_POST_SIGNAL_LOCK, {2, 2, 2}), NO_ERROR);
    ASSERT_TRUE(listener->waitFor(1));
    // Had the first event been kept and delivered late, there would be two events here, with {1,
    // 1, 1} in front.
    ASSERT_EQ(listener->events().size(), 1u);
    EXPECT_EQ(listener->events()[0].args, words({2, 2, 2}));
}

// Counts events over every listener ever set, and catches a released one.
class CountingListener : public TestListener {
public:
    explicit CountingListener(std::atomic<int>* total) : mTotal(total) {}
    // Overwriting the marker makes a call on a destroyed listener recognisable, as long as the
    // memory still holds the 0 or has been reused for something else.
    ~CountingListener() override { mMagic = 0; }
    void PostEvent_SignalLock(int32_t, int32_t, int32_t) override {
        if (mMagic != kMagic) released = true;
        ++*mTotal;
    }
    static std::atomic<bool> released;

private:
    static constexpr uint32_t kMagic = 0x4C534E52;
    std::atomic<int>* const mTotal;
    // Without volatile the compiler could drop the destructor's store, since the object's lifetime
    // ends right after it.
    volatile uint32_t mMagic = kMagic;
};
std::atomic<bool> CountingListener::released{false};

TEST_F(TvManagerFacade, EventsRacingWithSetListenerReachTheOldOrTheNewListener) {
    const sp<TvManager> facade = TvManager::connect();
    ASSERT_NE(facade, nullptr);
    constexpr int kEvents = 2000;
    std::atomic<int> total{0};
    // A listener is in place before the first event, as an event without one is dropped and the
    // total would fall short.
    facade->setListener(new CountingListener(&total));
    ASSERT_EQ(control(TV_POST_MANY, {kEvents}), NO_ERROR);
    std::atomic<bool> posted{false};
    // A separate thread turns the blocking wait into a flag, which leaves this thread free to
    // replace the listener for as long as events are being posted.
    std::thread waiter([&] {
        out->waitFor("svc: posted ");
        posted = true;
    });
    while (!posted) facade->setListener(new CountingListener(&total));
    waiter.join();
    // The total is shared by all the listeners, so it does not matter which one got an event: a
    // lost event gives less than 2000, one delivered to both old and new gives more.
    EXPECT_EQ(total, kEvents);
    EXPECT_FALSE(CountingListener::released);
}

}  // namespace
