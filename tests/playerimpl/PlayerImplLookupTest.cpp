// The facade's service lookup with the player's names: three attempts with
// two 0.5 s waits, each attempt waiting as the runtime's getService does.
// This test takes the time the lookup itself takes (about 16 s).
#include <sys/syscall.h>
#include <unistd.h>

#include "PlayerProcessFixture.h"

using namespace android;
using namespace koral::test;

namespace {

using PlayerImplLookup = PlayerProcessTest;

std::string logLine(char priority, const char* text) {
    char line[256];
    snprintf(line, sizeof line, "%c/PlayerImpl( %d %d): %s\n", priority, getpid(), int(syscall(SYS_gettid)), text);
    return line;
}

TEST_F(PlayerImplLookup, ServiceNeverRegisteredGivesTwoWaitingLinesOneFailureLineAndNoFacade) {
    startPool();
    EXPECT_EQ(PlayerImpl::connect(), nullptr);
    const std::string failure = logLine('E', "Can't get koral.PlayerImpl service!");
    ASSERT_TRUE(out->waitFor(failure));
    const std::string text = out->text();
    EXPECT_EQ(occurrences(text, logLine('W', "PlayerImplService not published, waiting...")), 2) << text;
    EXPECT_EQ(occurrences(text, failure), 1) << text;
    EXPECT_EQ(occurrences(text, "/PlayerImpl("), 3) << "no other line of the facade: " << text;
}

}  // namespace
