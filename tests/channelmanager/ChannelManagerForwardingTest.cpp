// The facade's forwarding operations, driven by the same case table as the
// proxy: each must send its own code with its arguments in order, and hand
// back what the reply says. The facade connects through a private registry
// to an entry in this process whose connection is a recorder.
#include <gtest/gtest.h>

#include <binder/IServiceManager.h>
#include <channelmanager/ChannelManager.h>

#include "BinderWorld.h"
#include "WireCases.h"
#include <wire/Wire.h>

using namespace android;
using namespace koral::test;
using wire::S;
using wire::W;

namespace {

class RecordingEntry : public BnChannelManagerService {
public:
    explicit RecordingEntry(const sp<wire::Recorder>& recorder) : mRecorder(recorder) {}
    sp<IChannelManager> connect(const sp<IChannelManagerClient>& /*channelManagerClient*/) override {
        return IChannelManager::asInterface(mRecorder);
    }

private:
    const sp<wire::Recorder> mRecorder;
};

class ChannelManagerForwarding : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(defaultServiceManager()->addService(String16("koral.channelManager"), new RecordingEntry(recorder)),
                  NO_ERROR);
        facade = ChannelManager::connect();
        ASSERT_NE(facade, nullptr);
    }

    BinderWorld world;
    sp<wire::Recorder> recorder = new wire::Recorder(String16("koral.IChannelManager"));
    sp<ChannelManager> facade;
};

TEST_F(ChannelManagerForwarding, EachOperationSendsItsCodeAndArguments) {
    for (const auto& c : channelcases::cases<ChannelManager>()) {
        if (c.code == IChannelManager::DISCONNECT) continue;  // ends the connection; below
        SCOPED_TRACE("code " + std::to_string(c.code));
        recorder->transactions = 0;
        recorder->answer(c.reply);
        testing::internal::CaptureStdout();  // keeps "Not Implement" of code 18 off the output
        c.call(*facade);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(recorder->transactions, 1);
        EXPECT_EQ(recorder->lastCode, c.code);
        EXPECT_TRUE(recorder->tokenMatched);
        EXPECT_EQ(recorder->request, wire::bytesOf(c.request));
    }
}

TEST_F(ChannelManagerForwarding, PassThroughGoesUnchangedAndReturnsTheStatus) {
    recorder->answer({W(7), S("by id")});
    Parcel request, reply;
    request.writeInterfaceToken(String16("koral.IChannelManager"));
    request.writeInt32(305);
    EXPECT_EQ(facade->getProgramInfoById(request, &reply), NO_ERROR);
    EXPECT_EQ(recorder->lastCode, 33u);
    EXPECT_EQ(recorder->request, wire::bytesOf({W(305)}));
    EXPECT_EQ(std::vector<uint8_t>(reply.data(), reply.data() + reply.dataSize()), wire::bytesOf({W(7), S("by id")}));
}

TEST_F(ChannelManagerForwarding, ReferenceServicesInfoSendsNothingWhenConnected) {
    GetServiceInfos infos = {};
    infos.info[0].favorite = -1;
    testing::internal::CaptureStdout();
    facade->getNvodReferenceServicesInfo(8, infos);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Not Implement\n");
    EXPECT_EQ(recorder->transactions, 0);
    EXPECT_EQ(infos.info[0].favorite, -1);
}

TEST_F(ChannelManagerForwarding, DisconnectSendsCodeOneOnceThenNothing) {
    facade->disconnect();
    EXPECT_EQ(recorder->transactions, 1);
    EXPECT_EQ(recorder->lastCode, 1u);
    EXPECT_EQ(recorder->request, wire::bytesOf({}));
    facade->disconnect();
    facade->programUp(0);
    EXPECT_EQ(recorder->transactions, 1);
}

}  // namespace
