// What the facade prints when the service is not there: the lookup's
// waiting and failure lines with the facade's tag. It takes the time the
// lookup itself takes (three attempts, each waiting as getService does).
#include "TimerProcessFixture.h"

using namespace android;
using namespace koral::test;

namespace {

using TimerManagerLookup = TimerProcessTest;

const char kTag[] = "TimerManager";

TEST_F(TimerManagerLookup, ServiceNeverRegisteredGivesTwoWaitingLinesOneFailureLineAndNoFacade) {
    EXPECT_EQ(TimerManager::connect(), nullptr);
    const std::string text =
        lookupGaveUp(kTag, "TimerManagerService not published, waiting...", "Can't get koral.TimerManager service!");
    EXPECT_EQ(occurrences(text, "TimerManager("), 3) << "no other line of the facade: " << text;

    // A failed lookup is not cached: the next connect looks again.
    const Service service;
    ASSERT_TRUE(service.registered);
    const sp<TimerManager> facade = TimerManager::connect();
    ASSERT_NE(facade, nullptr);
    EXPECT_EQ(facade->getTimeZone(), 1);
    EXPECT_EQ(occurrences(out->text(), "Can't get"), 1);
}

}  // namespace
