// The facade's lookup when the service never registers: three attempts,
// each waiting as the runtime's getService does (about 16 s in all).
#include "ScanProcessFixture.h"

using namespace android;
using namespace koral::test;

namespace {

using ScanManagerImplLookup = ScanProcessTest;

const char kTag[] = "ScanManagerImpl";
const char kWaiting[] = "ScanManagerImplService not published, waiting...";
const char kFailure[] = "Can't get koral.ScanManagerImpl service!";

TEST_F(ScanManagerImplLookup, ServiceNeverRegisteredGivesTwoWaitingLinesOneFailureLineAndNoObject) {
    startPool();
    EXPECT_EQ(ScanManagerImpl::connect(), nullptr);
    const std::string text = lookupGaveUp(kTag, kWaiting, kFailure);
    EXPECT_EQ(occurrences(text, "ScanManagerImpl("), 3) << "no other line of the facade: " << text;
}

}  // namespace
