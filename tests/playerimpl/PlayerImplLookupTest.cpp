// The facade's service lookup with the player's names: three attempts with
// two 0.5 s waits, each attempt waiting as the runtime's getService does.
// This test takes the time the lookup itself takes (about 16 s).
#include "PlayerProcessFixture.h"

using namespace android;
using namespace koral::test;

namespace {

using PlayerImplLookup = PlayerProcessTest;

const char kTag[] = "PlayerImpl";

TEST_F(PlayerImplLookup, ServiceNeverRegisteredGivesTwoWaitingLinesOneFailureLineAndNoFacade) {
    startPool();
    EXPECT_EQ(PlayerImpl::connect(), nullptr);
    const std::string text =
        lookupGaveUp(kTag, "PlayerImplService not published, waiting...", "Can't get koral.PlayerImpl service!");
    EXPECT_EQ(occurrences(text, "/PlayerImpl("), 3) << "no other line of the facade: " << text;
}

}  // namespace
