// The facade's service lookup: three attempts with two 0.5 s waits, each
// attempt waiting as the runtime's getService does. These tests take the
// time the lookup itself takes.
#include <thread>

#include "TvProcessFixture.h"

using namespace android;
using namespace koral::test;

namespace {

using TvManagerLookup = TvProcessTest;

const char kTag[] = "TvManager";
const char kWaiting[] = "TvManagerService not published, waiting...";
const char kFailure[] = "Can't get koral.TvManager service!";

// The test service forked at once, registering only once `go` is
// signalled; killed at the end of the test.
struct LateService {
    ProcessLatch go, ready;
    const pid_t pid = forkChild([this] { return serveTvManagerAfter(&go, &ready); });
    ~LateService() {
        kill(pid, SIGKILL);
        waitChild(pid);
    }
};

TEST_F(TvManagerLookup, ServiceRegisteredAtTheThirdAttemptIsFoundAfterTwoWaitingLines) {
    LateService service;
    startPool();
    std::thread registrar([&] {
        out->waitFor(kWaiting, 2);
        service.go.signal();
    });
    const sp<TvManager> facade = TvManager::connect();
    registrar.join();
    ASSERT_NE(facade, nullptr);

    ASSERT_TRUE(out->waitFor("svc: connect 1\n"));
    const std::string text = out->text();
    EXPECT_EQ(occurrences(text, logLine('W', kTag, kWaiting)), 2) << text;
    EXPECT_EQ(occurrences(text, kFailure), 0) << text;
    EXPECT_EQ(occurrences(text, "svc: connect 1\n"), 1) << text;
}

TEST_F(TvManagerLookup, ServiceNeverRegisteredGivesTwoWaitingLinesAndOneFailureLine) {
    startPool();
    EXPECT_EQ(TvManager::connect(), nullptr);
    const std::string text = lookupGaveUp(kTag, kWaiting, kFailure);
    EXPECT_EQ(occurrences(text, "TvManager("), 3) << "no other line of the facade: " << text;

    // A failed lookup is not cached: the next operation looks again.
    startService();
    EXPECT_EQ(TvManager::getCurrentInputSource(), kTestInputSource);
    ASSERT_TRUE(out->waitFor("svc: conn 1 code 9\n"));
    EXPECT_EQ(occurrences(out->text(), kFailure), 1);
}

}  // namespace
