// The facade's service lookup: three attempts with two 0.5 s waits, each
// attempt waiting as the runtime's getService does. These tests take the
// time the lookup itself takes.
#include <thread>

#include "TvProcessFixture.h"

using namespace android;
using namespace koral::test;

namespace {

using TvManagerLookup = TvProcessTest;

const char kWaiting[] = "TvManagerService not published, waiting...";
const char kFailure[] = "Can't get koral.TvManager service!";

TEST_F(TvManagerLookup, ServiceRegisteredAtTheThirdAttemptIsFoundAfterTwoWaitingLines) {
    ProcessLatch go, ready;
    children.push_back(forkChild([&] { return serveTvManager(&go, &ready); }));
    startPool();
    std::thread registrar([&] {
        out->waitFor(kWaiting, 2);
        go.signal();
    });
    const sp<TvManager> facade = TvManager::connect();
    registrar.join();
    ASSERT_NE(facade, nullptr);

    ASSERT_TRUE(out->waitFor("svc: connect 1\n"));
    const std::string text = out->text();
    EXPECT_EQ(occurrences(text, logLine('W', "TvManager", kWaiting)), 2) << text;
    EXPECT_EQ(occurrences(text, kFailure), 0) << text;
    EXPECT_EQ(occurrences(text, "svc: connect 1\n"), 1) << text;
}

TEST_F(TvManagerLookup, ServiceNeverRegisteredGivesTwoWaitingLinesAndOneFailureLine) {
    startPool();
    EXPECT_EQ(TvManager::connect(), nullptr);
    ASSERT_TRUE(out->waitFor(logLine('E', "TvManager", kFailure)));
    const std::string text = out->text();
    EXPECT_EQ(occurrences(text, logLine('W', "TvManager", kWaiting)), 2) << text;
    EXPECT_EQ(occurrences(text, logLine('E', "TvManager", kFailure)), 1) << text;
    EXPECT_EQ(occurrences(text, "TvManager("), 3) << "no other line of the facade: " << text;

    // A failed lookup is not cached: the next operation looks again.
    startService();
    EXPECT_EQ(TvManager::getCurrentInputSource(), kTestInputSource);
    ASSERT_TRUE(out->waitFor("svc: conn 1 code 9\n"));
    EXPECT_EQ(occurrences(out->text(), kFailure), 1);
}

}  // namespace
