// The three interfaces carry the protocol's own names, checked against the
// literal strings: a test that compared a token with the library's constant
// would let a misspelt descriptor through.
#include <functional>

#include <gtest/gtest.h>

#include <tvmanager/ITvManager.h>
#include <tvmanager/ITvManagerClient.h>
#include <tvmanager/ITvManagerService.h>

#include <wire/Wire.h>

namespace {

using namespace android;

TEST(TvManagerDescriptors, EachInterfaceSendsItsLiteralName) {
    const struct {
        const char16_t* literal;
        const String16& descriptor;
        std::function<void(const sp<IBinder>&)> call;  // one request through the interface's proxy
    } cases[] = {
        {u"koral.ITvManager", ITvManager::descriptor,
         [](const sp<IBinder>& b) { ITvManager::asInterface(b)->getCurrentInputSource(); }},
        {u"koral.ITvManagerClient", ITvManagerClient::descriptor,
         [](const sp<IBinder>& b) { ITvManagerClient::asInterface(b)->PostEvent_SignalLock(1, 2, 3); }},
        {u"koral.ITvManagerService", ITvManagerService::descriptor,
         [](const sp<IBinder>& b) { ITvManagerService::asInterface(b)->connect(nullptr); }},
    };
    for (const auto& c : cases) {
        const String16 literal(c.literal);
        SCOPED_TRACE(String8(literal).c_str());
        EXPECT_EQ(c.descriptor, literal);
        const sp<wire::Recorder> recorder = new wire::Recorder(literal);
        testing::internal::CaptureStdout();  // the client's proxy traces its events
        c.call(recorder);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(recorder->transactions, 1);
        EXPECT_TRUE(recorder->tokenMatched);
    }
}

}  // namespace
