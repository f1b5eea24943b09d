// The facade's lookup of its registered name, with the runtime's own waits
// (about 15 s): the name has a lower-case c, the failure line a capital one.
#include <binder/IServiceManager.h>

#include "ChannelProcessFixture.h"

using namespace android;
using namespace koral::test;

namespace {

const char kTag[] = "ChannelManager";

using ChannelManagerLookup = ChannelProcessTest;

TEST_F(ChannelManagerLookup, AServiceUnderTheCapitalisedNameIsNotFound) {
    class Other : public BnChannelManagerService {
        sp<IChannelManager> connect(const sp<IChannelManagerClient>&) override { return nullptr; }
    };
    ASSERT_EQ(defaultServiceManager()->addService(String16("koral.ChannelManager"), new Other()), NO_ERROR);

    EXPECT_EQ(ChannelManager::connect(), nullptr);
    lookupGaveUp(kTag, "ChannelManagerService not published, waiting...", "Can't get koral.ChannelManager service!");
}

}  // namespace
