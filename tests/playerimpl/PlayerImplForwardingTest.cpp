// The wire table driven through the facade's forwarding operations: each
// facade operation must reach the service with its own code and its
// arguments in their places, and hand back what the reply says. The service
// lives in this process and answers through a recorder.
#include <gtest/gtest.h>

#include <binder/IServiceManager.h>
#include <playerimpl/PlayerImpl.h>

#include "BinderWorld.h"
#include "PlayerImplWireCases.h"

using namespace android;
using namespace playertest;

namespace {

// Hands each client a connection to the recorder of the current case.
class RecordingEntry : public BnPlayerImplService {
public:
    sp<IPlayerImpl> connect(const sp<IPlayerImplClient>& /*sampleClient*/) override {
        return IPlayerImpl::asInterface(recorder);
    }
    sp<wire::Recorder> recorder;
};

const std::vector<WireCase<PlayerImpl>>& cases() { return wireCases<PlayerImpl>(); }

class PlayerImplForwarding : public testing::TestWithParam<size_t> {
protected:
    static void SetUpTestSuite() {
        world = new koral::test::BinderWorld();
        entry = new RecordingEntry();
        ASSERT_EQ(defaultServiceManager()->addService(String16("koral.PlayerImpl"), entry), NO_ERROR);
    }
    static void TearDownTestSuite() {
        entry.clear();
        delete world;
    }

    static koral::test::BinderWorld* world;
    static sp<RecordingEntry> entry;
};

koral::test::BinderWorld* PlayerImplForwarding::world = nullptr;
sp<RecordingEntry> PlayerImplForwarding::entry;

TEST_P(PlayerImplForwarding, FacadeSendsTheRequestAndReadsTheReply) {
    const WireCase<PlayerImpl>& wireCase = cases()[GetParam()];
    entry->recorder = new wire::Recorder(String16(kPlayerToken));
    entry->recorder->answer(wireCase.reply);
    const sp<PlayerImpl> facade = PlayerImpl::connect();
    ASSERT_NE(facade, nullptr);
    wireCase.call(*facade);
    EXPECT_EQ(entry->recorder->transactions, 1);
    EXPECT_EQ(entry->recorder->lastCode, wireCase.code);
    EXPECT_TRUE(entry->recorder->tokenMatched);
    EXPECT_EQ(entry->recorder->request, wire::bytesOf(wireCase.request));
}

INSTANTIATE_TEST_SUITE_P(Table, PlayerImplForwarding, testing::Range(size_t(0), cases().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             return "code" + std::to_string(cases()[info.param].code) + "_" +
                                    std::to_string(info.param);
                         });

}  // namespace
