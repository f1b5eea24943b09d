// The wire format of ITvManagerClient, from the callback table: what the
// proxy sends, what the stub hands the client, and the trace lines.
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <tvmanager/ITvManagerClient.h>

#include "ClientCases.h"
#include <wire/Wire.h>

namespace {

using namespace android;
using clientcases::cases;

// Receiving end for the stub tests. An override passes its arguments to the script in declaration
// order, so the received list can be compared directly with the payload of the table row. The
// callbacks return nothing, so no reply needs to be loaded.
class FakeClient : public BnTvManagerClient {
public:
    wire::Script script;

    void notify(int32_t nEvt, int32_t ext1, int32_t ext2) override { script.got(nEvt, ext1, ext2); }
    void PostEvent_DtvReadyPopupDialog(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        script.got(nEvt, ext1, ext2);
    }
    void PostEvent_ScartMuteOsdMode(int32_t nEvt, int32_t ext1, int32_t ext2) override { script.got(nEvt, ext1, ext2); }
    void PostEvent_SignalUnlock(int32_t nEvt, int32_t ext1, int32_t ext2) override { script.got(nEvt, ext1, ext2); }
    void PostEvent_SignalLock(int32_t nEvt, int32_t ext1, int32_t ext2) override { script.got(nEvt, ext1, ext2); }
    void PostEvent_UnityEvent(int32_t nEvt, int32_t ext1, int32_t ext2) override { script.got(nEvt, ext1, ext2); }
    void PostEvent_ScreenSaverMode(int32_t nEvt, int32_t ext1, int32_t ext2) override { script.got(nEvt, ext1, ext2); }
    void PostEvent_PopupDialog(int32_t nEvt, int32_t ext1, int32_t ext2) override { script.got(nEvt, ext1, ext2); }
    void PostEvent_4k2kHDMIDisablePip(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        script.got(nEvt, ext1, ext2);
    }
    void PostEvent_4k2kHDMIDisablePop(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        script.got(nEvt, ext1, ext2);
    }
    void PostEvent_4k2kHDMIDisableDualView(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        script.got(nEvt, ext1, ext2);
    }
    void PostEvent_4k2kHDMIDisableTravelingMode(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        script.got(nEvt, ext1, ext2);
    }
    // For code 14 the input 0xFFFFFFFF has to compare equal to the payload word -1, which has the
    // same 32 bits.
    void PostEvent_OFLDetNotify(uint32_t input, uint32_t bStable) override { script.got(input, bStable); }
    // The narrow types matter here: the window 255 must arrive unsigned and the width -1 signed,
    // although both are sent as full words.
    void PostEvent_SigalChangeLock(uint8_t win, uint8_t status, int16_t width, int16_t height, int16_t framerate,
                                   bool interlace) override {
        script.got(win, status, width, height, framerate, interlace);
    }
    void PostEvent_SigalChangeUnlock(uint8_t win, uint8_t status, int16_t width, int16_t height, int16_t framerate,
                                     bool interlace) override {
        script.got(win, status, width, height, framerate, interlace);
    }
};

// Builds the expected output for a row. A null name gives an empty string, so for an untraced code
// the comparison also proves that nothing was printed. For code 15 and the direction "Send " the
// result is "Send EVENT_TV_MANAGER_CHANGE_LOCK" and a newline.
std::string traced(const char* direction, const char* name) {
    return name == nullptr ? std::string() : std::string(direction) + name + "\n";
}

// The test parameter is an index into the table, not the row itself, which lets the suite be
// generated from the table's size.
class TvManagerClientWire : public testing::TestWithParam<size_t> {
protected:
    const clientcases::ClientCase& clientCase() const { return cases()[GetParam()]; }
};

TEST_P(TvManagerClientWire, ProxySendsThePayloadAndItsTraceLine) {
    const sp<wire::Recorder> client = new wire::Recorder(ITvManagerClient::descriptor);
    const sp<ITvManagerClient> proxy = ITvManagerClient::asInterface(client);
    // Capturing has to start before the call and is ended by GetCapturedStdout; a trace line
    // printed outside that span would not be compared.
    testing::internal::CaptureStdout();
    clientCase().send(*proxy);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), traced("Send ", clientCase().trace));
    EXPECT_EQ(client->lastCode, clientCase().code);
    // Zero flags mean that the callback is an ordinary two-way transaction, without FLAG_ONEWAY.
    EXPECT_EQ(client->lastFlags, 0u);
    EXPECT_TRUE(client->tokenMatched);
    // The payload is compared without the interface token, which the recorder reports separately
    // through tokenMatched.
    EXPECT_EQ(client->request, wire::bytesOf(clientCase().payload));
}

TEST_P(TvManagerClientWire, StubHandsTheClientThePayloadAndRepliesEmpty) {
    const sp<FakeClient> client = new FakeClient();
    Parcel data, reply;
    data.writeInterfaceToken(ITvManagerClient::descriptor);
    wire::append(data, clientCase().payload);
    testing::internal::CaptureStdout();
    EXPECT_EQ(IInterface::asBinder(client)->transact(clientCase().code, data, &reply), NO_ERROR);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), traced("Receive ", clientCase().trace));
    EXPECT_EQ(client->script.received(), clientCase().payload);
    EXPECT_EQ(reply.dataSize(), 0u);
}

// Fixes the order inside the stub: the trace line comes out first, then the token is checked, and
// the client is not called when it does not match. Moving the check ahead of the trace would fail
// this test for codes 14 to 16.
TEST_P(TvManagerClientWire, StubRefusesAnotherInterfaceAfterItsTraceLine) {
    const sp<FakeClient> client = new FakeClient();
    Parcel data, reply;
    data.writeInterfaceToken(String16("koral.ITvManager"));
    wire::append(data, clientCase().payload);
    testing::internal::CaptureStdout();
    EXPECT_EQ(IInterface::asBinder(client)->transact(clientCase().code, data, &reply), PERMISSION_DENIED);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), traced("Receive ", clientCase().trace));
    EXPECT_EQ(client->script.calls(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, TvManagerClientWire, testing::Range(size_t(0), cases().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             // Test names must be unique within a suite. The code is enough here
                             // because no code occurs twice in the table.
                             return "code" + std::to_string(cases()[info.param].code);
                         });

TEST(TvManagerClientWireCodes, UnhandledCodesAreLoggedAndUnknown) {
    const sp<FakeClient> client = new FakeClient();
    // 2 is a gap between the assigned codes, 17 and 18 follow the last one, and 0x100 lies well
    // beyond the range.
    for (const uint32_t code : {2u, 17u, 18u, 0x100u}) {
        Parcel data, reply;
        data.writeInterfaceToken(ITvManagerClient::descriptor);
        testing::internal::CaptureStdout();
        EXPECT_EQ(IInterface::asBinder(client)->transact(code, data, &reply), UNKNOWN_TRANSACTION);
        char line[128];
        // The line carries the process and thread ids of the caller, because the stub runs in the
        // test's own thread. The code is printed as eight hexadecimal digits, so 17 appears as
        // 00000011.
        snprintf(line, sizeof line, "W/ITvManagerClient( %d %d): Receive unknown code(%08x)\n", getpid(),
                 static_cast<int>(syscall(SYS_gettid)), code);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), line);
    }
    EXPECT_EQ(client->script.calls(), 0);
}

}  // namespace
