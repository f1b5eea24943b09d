// The wire format of IScanManagerImpl, case by case from the transaction
// table: the proxy must send exactly the request (after the token) and read
// the reply back into the caller's values, printing its "Send" line; the
// stub must hand the service exactly the request's values and write exactly
// the reply, printing its "Receive" line before it checks the token.
// Tokens are the literal descriptors, never the library's own constants.
#include <gtest/gtest.h>

#include <scanmanagerimpl/IScanManagerImpl.h>

#include "FakeScanManagerImpl.h"
#include "WireCases.h"
#include <wire/Wire.h>

namespace {

using namespace android;
using scancases::cases;
using scancases::traced;
using wire::Items;
using wire::S;
using wire::W;

// Were this taken from the library, a changed descriptor would change on both sides of the
// comparison and go unnoticed.
const String16 kToken("koral.IScanManagerImpl");

class ScanManagerImplWire : public testing::TestWithParam<size_t> {
protected:
    const scancases::WireCase& wireCase() const { return cases()[GetParam()]; }
};

// The row's own EXPECTs check what the proxy returns, while this body checks what it sent. The
// reply is loaded first because the proxy reads it inside the call.
TEST_P(ScanManagerImplWire, ProxySendsTheRequestAndReadsTheReply) {
    const sp<wire::Recorder> service = new wire::Recorder(kToken);
    service->answer(wireCase().reply);
    const sp<IScanManagerImpl> proxy = IScanManagerImpl::asInterface(service);
    // The row's EXPECTs run while stdout is captured, so a wrong returned value also puts its
    // failure text into the captured string and makes the trace comparison fail.
    testing::internal::CaptureStdout();
    wireCase().onProxy(*proxy);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), traced("Send ", wireCase().trace));
    EXPECT_EQ(service->transactions, 1);
    EXPECT_EQ(service->lastCode, wireCase().code);
    EXPECT_EQ(service->lastFlags, 0u) << "every call waits for the service";
    EXPECT_TRUE(service->tokenMatched);
    EXPECT_EQ(service->request, wire::bytesOf(wireCase().request));
}

// The row's reply serves twice: the fake plays it as the service's results, and the stub must then
// write the same words. For code 13 the service receives 3 and 12 and returns -5, and the reply
// must hold just -5.
TEST_P(ScanManagerImplWire, StubHandsTheServiceTheRequestAndWritesTheReply) {
    const sp<FakeScanManagerImpl> service = new FakeScanManagerImpl();
    service->script.load(wireCase().reply);
    Parcel data, reply;
    data.writeInterfaceToken(kToken);
    wire::append(data, wireCase().request);
    testing::internal::CaptureStdout();
    EXPECT_EQ(IInterface::asBinder(service)->transact(wireCase().code, data, &reply), NO_ERROR);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), traced("Receive ", wireCase().trace));
    // Needed for rows such as code 9, whose request and reply are both empty: a stub that did not
    // call the service at all would pass the comparisons below.
    EXPECT_GT(service->script.calls(), 0);
    EXPECT_EQ(service->script.received(), wireCase().request);
    EXPECT_EQ(service->script.unused(), 0u);
    EXPECT_EQ(wire::rest(reply), wire::bytesOf(wireCase().reply));
}

TEST_P(ScanManagerImplWire, StubRefusesAnotherInterfaceAfterItsTraceLine) {
    const sp<FakeScanManagerImpl> service = new FakeScanManagerImpl();
    Parcel data, reply;
    // This descriptor begins with the right one, so a stub that compared only a prefix would
    // accept it.
    data.writeInterfaceToken(String16("koral.IScanManagerImplClient"));
    wire::append(data, wireCase().request);
    testing::internal::CaptureStdout();
    EXPECT_EQ(IInterface::asBinder(service)->transact(wireCase().code, data, &reply), PERMISSION_DENIED);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), traced("Receive ", wireCase().trace));
    EXPECT_EQ(service->script.calls(), 0);
    EXPECT_EQ(reply.dataSize(), 0u);
}

// Range leaves out its end, so the indexes run from 0 to size - 1, and a row added to the table is
// tested without a change here.
INSTANTIATE_TEST_SUITE_P(Table, ScanManagerImplWire, testing::Range(size_t(0), cases().size()), scancases::caseName);

TEST(ScanManagerImplDescriptors, AreTheSystemsNames) {
    EXPECT_EQ(String8(IScanManagerImpl::descriptor), String8("koral.IScanManagerImpl"));
    EXPECT_EQ(String8(IScanManagerImplClient::descriptor), String8("koral.IScanManagerImplClient"));
    EXPECT_EQ(String8(IScanManagerImplService::descriptor), String8("koral.IScanManagerImplService"));
    // A stub object is asked as well, since the other side of a binder learns the descriptor from
    // the object and not from the constant.
    const sp<FakeScanManagerImpl> stub = new FakeScanManagerImpl();
    EXPECT_EQ(String8(IInterface::asBinder(stub)->getInterfaceDescriptor()), String8("koral.IScanManagerImpl"));
}

TEST(ScanManagerImplWireCodes, CodesTheStubDoesNotHandleGoToTheBaseSilently) {
    const sp<FakeScanManagerImpl> service = new FakeScanManagerImpl();
    // 0 lies below the first code, 46 is the first above the last one, 45, and 0x00FFFFFF is the
    // top of binder's range for user codes. The token is right, so the refusal can only come from
    // the code.
    for (const uint32_t code : {0u, 46u, 47u, 100u, 0x00FFFFFFu}) {
        Parcel data, reply;
        data.writeInterfaceToken(kToken);
        testing::internal::CaptureStdout();
        EXPECT_EQ(IInterface::asBinder(service)->transact(code, data, &reply), UNKNOWN_TRANSACTION) << code;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "nothing printed for code " << code;
    }
    EXPECT_EQ(service->script.calls(), 0);
}

// The record holds 254 entries; a count beyond it, or below zero, must
// never make either side read or write past it.
TEST(ScanManagerImplRegions, ProxyKeepsACountAboveTheRecordToItsSize) {
    const sp<wire::Recorder> service = new wire::Recorder(kToken);
    // All 300 pairs are really in the reply, so a proxy that trusted the count would have data to
    // write into entry 254, one past the last.
    service->answer(scancases::regionWords(300, 300));
    const auto info = scancases::markedRegions();
    testing::internal::CaptureStdout();
    IScanManagerImpl::asInterface(service)->getRegionNetworks(*info);
    testing::internal::GetCapturedStdout();
    scancases::expectRegions(*info, 254);
}

TEST(ScanManagerImplRegions, ProxyTakesANegativeCountAsNone) {
    const sp<wire::Recorder> service = new wire::Recorder(kToken);
    // A pair follows the count, so a proxy that read entries anyway would overwrite a marked one.
    // The caller must also find 0 as the count, not -1.
    service->answer({W(-1), S("net0"), W(1)});
    const auto info = scancases::markedRegions();
    testing::internal::CaptureStdout();
    IScanManagerImpl::asInterface(service)->getRegionNetworks(*info);
    testing::internal::GetCapturedStdout();
    scancases::expectRegions(*info, 0);
}

TEST(ScanManagerImplRegions, StubSendsNoMoreEntriesThanTheRecordHolds) {
    const struct {
        Items stored;  // the count the service stores, then the pairs it fills
        Items sent;
    } cases[] = {
        {scancases::regionWords(300, 254), scancases::regionWords(254, 254)},
        {scancases::regionWords(32767, 254), scancases::regionWords(254, 254)},
        {scancases::regionWords(-5, 2), {W(0)}},
    };
    for (const auto& c : cases) {
        const sp<FakeScanManagerImpl> service = new FakeScanManagerImpl();
        service->script.load(c.stored);
        Parcel data, reply;
        data.writeInterfaceToken(kToken);
        testing::internal::CaptureStdout();
        EXPECT_EQ(IInterface::asBinder(service)->transact(23, data, &reply), NO_ERROR);
        testing::internal::GetCapturedStdout();
        // The whole reply is compared, so count and pairs must agree: 254 pairs after a count of
        // 300 would fail here.
        EXPECT_EQ(wire::rest(reply), wire::bytesOf(c.sent));
    }
}

// Each value is cut to its field's width; a bool field is true when non-zero.
TEST(ScanManagerImplAtvData, ProxyCutsEachValueToItsField) {
    // Starting from a complete record keeps the other words in place, so each index below hits the
    // field named beside it.
    Items words = scancases::atvWords();
    // The low byte, 0x7F, is 127.
    words[0] = W(0x17F);     // finetune, int8
    // The low 16 bits, 0x8000, are -32768 as a signed value.
    words[1] = W(0x18000);   // listPage[0], int16
    // The lowest bit of 2 is clear, so a proxy that kept only that bit would give false.
    words[9] = W(2);         // misc.bIsAutoColorSystem, bool
    // The low byte, 0xFE, is -2 as a signed value.
    words[10] = W(0x1FE);    // misc.eAudioMode, int8
    // As 32 bits this is 0xFFFEFFFD, whose low half, 0xFFFD, is -3.
    words[22] = W(-0x10003); // misc.u8AutoFrequencyTuningOffset, int16
    const sp<wire::Recorder> service = new wire::Recorder(kToken);
    service->answer(words);
    AtvProgramData d = {};
    testing::internal::CaptureStdout();
    IScanManagerImpl::asInterface(service)->getAtvProgramMiscInfo(1, d);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(d.finetune, 127);
    EXPECT_EQ(d.listPage[0], -32768);
    EXPECT_TRUE(d.misc.bIsAutoColorSystem);
    EXPECT_EQ(d.misc.eAudioMode, -2);
    EXPECT_EQ(d.misc.u8AutoFrequencyTuningOffset, -3);
    EXPECT_EQ(scancases::text(d.name), "Das Erste");
}

TEST(ScanManagerImplFailedCall, RepliesReadAsZerosAndEmptyRecords) {
    const sp<IBinder> nobody = new BBinder();  // answers every code with UNKNOWN_TRANSACTION and no data
    const sp<IScanManagerImpl> proxy = IScanManagerImpl::asInterface(nobody);
    testing::internal::CaptureStdout();
    // The record starts filled, so the zeros below must have been written by the call.
    AtvProgramData d = scancases::atvRecord();
    proxy->getAtvProgramMiscInfo(3, d);
    EXPECT_EQ(d.finetune, 0);
    EXPECT_EQ(d.listPage[4], 0);
    EXPECT_EQ(scancases::text(d.name), "");
    EXPECT_EQ(d.pll, 0);
    EXPECT_FALSE(d.misc.bIsAutoColorSystem);
    EXPECT_EQ(d.misc.u8AutoFrequencyTuningOffset, 0);
    EXPECT_EQ(d.misc.unused, 0);
    const auto info = scancases::markedRegions();
    proxy->getRegionNetworks(*info);
    String8 name("stale");
    proxy->getAtvStationName(1, name);
    EXPECT_FALSE(proxy->isScanning());
    EXPECT_EQ(proxy->getCurrentFrequency(), 0);
    // A caller can't tell a failed transaction from a refusal by the service: both give false.
    EXPECT_FALSE(proxy->setScanParam(6875, 2, 0, 0, -1, false));
    testing::internal::GetCapturedStdout();
    scancases::expectRegions(*info, 0);
    EXPECT_EQ(scancases::text(name), "");
}

}  // namespace
