// The wire format of IScanManagerImplClient: one event, code 1, three
// Int32s, an empty reply and no trace line; any other code is logged with
// the code as eight hexadecimal digits and handed to the base binder.
#include <gtest/gtest.h>

#include <scanmanagerimpl/IScanManagerImplClient.h>

#include <wire/ProcessTesting.h>
#include <wire/Wire.h>

namespace {

using namespace android;
using wire::Items;
using wire::W;

// Must equal the descriptor given to IMPLEMENT_META_INTERFACE, because the stub compares it before
// it unpacks anything.
const String16 kToken("koral.IScanManagerImplClient");

// A real stub with a scripted implementation, so transact() runs the library's own unpacking.
class FakeClient : public BnScanManagerImplClient {
public:
    wire::Script script;
    void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) override { script.got(nEvt, ext1, ext2); }
};

// A negative number and the largest Int32 show that sign and full width survive the trip.
const Items kPayload{W(1), W(-2), W(0x7FFFFFFF)};

// The recorder takes the place of the remote binder, so the proxy's parcel can be compared byte
// for byte.
TEST(ScanManagerImplClientWire, ProxySendsThePayloadWithoutATraceLine) {
    const sp<wire::Recorder> client = new wire::Recorder(kToken);
    testing::internal::CaptureStdout();
    IScanManagerImplClient::asInterface(client)->PostEvent_Template(1, -2, 0x7FFFFFFF);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(client->transactions, 1);
    EXPECT_EQ(client->lastCode, 1u);
    // Zero flags mean an ordinary two-way transaction, not FLAG_ONEWAY: the sender waits for the
    // reply.
    EXPECT_EQ(client->lastFlags, 0u);
    EXPECT_TRUE(client->tokenMatched);
    EXPECT_EQ(client->request, wire::bytesOf(kPayload));
}

TEST(ScanManagerImplClientWire, StubHandsTheClientThePayloadAndRepliesEmpty) {
    const sp<FakeClient> client = new FakeClient();
    Parcel data, reply;
    data.writeInterfaceToken(kToken);
    wire::append(data, kPayload);
    testing::internal::CaptureStdout();
    EXPECT_EQ(IInterface::asBinder(client)->transact(1, data, &reply), NO_ERROR);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(client->script.received(), kPayload);
    EXPECT_EQ(reply.dataSize(), 0u);
}

// Code and payload are valid, so only the token can cause the refusal, and it must come before the
// implementation is called.
TEST(ScanManagerImplClientWire, StubRefusesAnotherInterface) {
    const sp<FakeClient> client = new FakeClient();
    Parcel data, reply;
    data.writeInterfaceToken(String16("koral.IScanManagerImpl"));
    wire::append(data, kPayload);
    EXPECT_EQ(IInterface::asBinder(client)->transact(1, data, &reply), PERMISSION_DENIED);
    EXPECT_EQ(client->script.calls(), 0);
}

TEST(ScanManagerImplClientWire, UnhandledCodesAreLoggedAndUnknown) {
    const sp<FakeClient> client = new FakeClient();
    // Code 0 lies below the one event and 2 and 3 above it; 0x100 checks the zero padding, and
    // 0xABCDEF12 the lowercase digits and a set top bit.
    const struct {
        uint32_t code;
        const char* hex;
    } codes[] = {{0, "00000000"}, {2, "00000002"}, {3, "00000003"}, {0x100, "00000100"}, {0xABCDEF12, "abcdef12"}};
    for (const auto& c : codes) {
        Parcel data, reply;
        data.writeInterfaceToken(kToken);
        wire::append(data, kPayload);
        testing::internal::CaptureStdout();
        EXPECT_EQ(IInterface::asBinder(client)->transact(c.code, data, &reply), UNKNOWN_TRANSACTION);
        const std::string text = std::string("Receive unknown code(") + c.hex + ")";
        // Output is captured anew for each code, so exactly one line is allowed per transaction.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), wire::logLine('W', "IScanManagerImplClient", text.c_str()));
    }
    EXPECT_EQ(client->script.calls(), 0);
}

}  // namespace
