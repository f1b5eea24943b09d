// The wire format of IChannelManager, case by case as the transaction table
// gives it. Each case is checked on both sides: the proxy must send exactly
// the request and read the reply back into the caller's values; the stub
// must hand the service exactly the request's values and write exactly the
// reply. The proxy's peer checks the token against the interface name
// itself, not against the library's constant.
#include <gtest/gtest.h>

#include <channelmanager/IChannelManager.h>

#include "FakeChannelManager.h"
#include "WireCases.h"
#include <wire/Wire.h>

namespace {

using namespace android;
using channelcases::cases;
using wire::Items;
using wire::S;
using wire::W;

const String16 kToken("koral.IChannelManager");

using Case = channelcases::WireCase<IChannelManager>;

// The parameter is an index into the shared case table, not a case itself, so each TEST_P body
// below looks up its own entry through wireCase().
class ChannelManagerWire : public testing::TestWithParam<size_t> {
protected:
    const Case& wireCase() const { return cases<IChannelManager>()[GetParam()]; }
};

TEST_P(ChannelManagerWire, ProxySendsTheRequestAndReadsTheReply) {
    const sp<wire::Recorder> service = new wire::Recorder(kToken);
    // The answer has to be in place before the call, because the proxy sends the request and reads
    // the reply within that one call.
    service->answer(wireCase().reply);
    const sp<IChannelManager> proxy = IChannelManager::asInterface(service);
    // The case's closure carries the expectations on return values and out-parameters, so the
    // decoding of the reply is judged here; the lines after it judge only what was sent.
    wireCase().call(*proxy);
    EXPECT_EQ(service->transactions, 1);
    EXPECT_EQ(service->lastCode, wireCase().code);
    // Flags of zero mean an ordinary two-way call. Operations that return nothing are held to this
    // too, so none of them may turn into a one-way transaction.
    EXPECT_EQ(service->lastFlags, 0u);
    EXPECT_TRUE(service->tokenMatched);
    EXPECT_EQ(service->request, wire::bytesOf(wireCase().request));
}

TEST_P(ChannelManagerWire, StubHandsTheServiceTheRequestAndWritesTheReply) {
    const sp<FakeChannelManager> service = new FakeChannelManager();
    // Most cases answer with the very values that go on the wire, so an empty script falls back to
    // the reply. Code 6 needs its own script: the fake fills the record in declaration order,
    // while the reply expects antennaType near the end instead of first.
    service->script.load(wireCase().script.empty() ? wireCase().reply : wireCase().script);
    Parcel data, reply;
    data.writeInterfaceToken(kToken);
    wire::append(data, wireCase().request);
    EXPECT_EQ(IInterface::asBinder(service)->transact(wireCase().code, data, &reply), NO_ERROR);
    EXPECT_EQ(service->script.calls(), 1);
    EXPECT_EQ(service->script.received(), wireCase().request);
    // Leftover script items would mean that the fake took fewer answers than the case provides,
    // and the reply comparison alone might not say why.
    EXPECT_EQ(service->script.unused(), 0u);
    EXPECT_EQ(wire::rest(reply), wire::bytesOf(wireCase().reply));
}

// The wrong token begins with the whole of the right one, so a check that compared only the
// expected name's length would let it through. The request behind it is valid, which leaves the
// token as the sole ground for refusal.
TEST_P(ChannelManagerWire, StubRefusesAnotherInterfaceWithoutCallingTheService) {
    const sp<FakeChannelManager> service = new FakeChannelManager();
    Parcel data, reply;
    data.writeInterfaceToken(String16("koral.IChannelManagerClient"));
    wire::append(data, wireCase().request);
    EXPECT_EQ(IInterface::asBinder(service)->transact(wireCase().code, data, &reply), PERMISSION_DENIED);
    EXPECT_EQ(service->script.calls(), 0);
    EXPECT_EQ(reply.dataSize(), 0u);
}

// Range leaves out its end value, so the indexes run from 0 to size() - 1 and a case added to the
// table is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Table, ChannelManagerWire, testing::Range(size_t(0), cases<IChannelManager>().size()),
                         channelcases::caseName<IChannelManager>);

TEST(ChannelManagerWireCodes, EveryAssignedCodeHasACase) {
    // Slots 0 to 34 cover the codes in use. at() throws on anything larger, so a case with code 35
    // fails loudly until this size and the loop's bound are raised together.
    std::vector<bool> seen(35, false);
    for (const Case& c : cases<IChannelManager>()) seen.at(c.code) = true;
    for (uint32_t code = 1; code <= 34; ++code) {
        if (code == 19 || code == 33) continue;  // unassigned; the pass-through has tests of its own
        EXPECT_TRUE(seen[code]) << code;
    }
}

// The codes probe the edges of the range: 0 lies below the first, 19 is the gap inside, 35 is the
// first past the end, and 36 and 1000 lie beyond. The token is valid, so the code alone decides
// the outcome.
TEST(ChannelManagerWireCodes, UnassignedCodesReachTheBaseBinder) {
    const sp<FakeChannelManager> service = new FakeChannelManager();
    for (const uint32_t code : {0u, 19u, 35u, 36u, 1000u}) {
        Parcel data, reply;
        data.writeInterfaceToken(kToken);
        data.writeInt32(1);
        EXPECT_EQ(IInterface::asBinder(service)->transact(code, data, &reply), UNKNOWN_TRANSACTION) << code;
        EXPECT_EQ(reply.dataSize(), 0u);
    }
    EXPECT_EQ(service->script.calls(), 0);
    // The pass-through operation does not log to the script, so its own counter has to be checked
    // as well.
    EXPECT_EQ(service->byIdCalls, 0);
}

TEST(ChannelManagerWireCodes, ReferenceServicesInfoSendsNothingAndLeavesTheRecord) {
    const sp<wire::Recorder> service = new wire::Recorder(kToken);
    const sp<IChannelManager> proxy = IChannelManager::asInterface(service);
    GetServiceInfos infos = {};
    // Eight records are asked for, and the marks sit in the first and the eighth, so a proxy that
    // cleared or filled the range at either end would be noticed.
    infos.info[0].number = 17;
    infos.info[7].serviceName = "kept";
    proxy->getNvodReferenceServicesInfo(8, infos);
    EXPECT_EQ(service->transactions, 0);
    EXPECT_EQ(infos.info[0].number, 17);
    EXPECT_STREQ(infos.info[7].serviceName.c_str(), "kept");
}

// The reply words are cut to the field's width and bools read as nonzero.
TEST(ChannelManagerWireRecords, ProgramInfoFieldsAreNarrowedOnReading) {
    const sp<wire::Recorder> service = new wire::Recorder(kToken);
    const sp<IChannelManager> proxy = IChannelManager::asInterface(service);
    // These words follow the full layout: queryIndex 1, number 2, majorNum 70000, minorNum -1,
    // progId 3, favorite 0x18000, then the six flags and serviceType 0x12345. The remaining fields
    // are zero, and the name comes last.
    service->answer({W(1), W(2), W(70000), W(-1), W(3), W(0x18000), W(0), W(-7), W(0), W(0), W(2), W(0),
                     W(0x12345), W(0), W(0), W(0), W(0), W(0), S("N")});
    ProgramInfoQueryCriteria query = {};
    ProgramInfo info = channelcases::untouchedProgram();
    proxy->getProgramInfo(query, 0, &info);
    // 70000 - 65536 = 4464, the low 16 bits read as unsigned.
    EXPECT_EQ(info.majorNum, 4464);
    // -1 has all bits set, so its low 16 bits read as unsigned give 65535.
    EXPECT_EQ(info.minorNum, 65535);
    // The low half of 0x18000 is 0x8000, which is -32768 in a signed 16-bit field.
    EXPECT_EQ(info.favorite, -32768);
    EXPECT_EQ(info.serviceType, 0x2345);
    EXPECT_FALSE(info.isLock);
    EXPECT_TRUE(info.isSkip) << "-7 is true";
    EXPECT_FALSE(info.isScramble);
    EXPECT_FALSE(info.isDelete);
    EXPECT_TRUE(info.isVisible) << "2 is true";
    EXPECT_FALSE(info.isHide);
}

TEST(ChannelManagerWireRecords, RfChannelIsNarrowedOnBothSides) {
    const sp<wire::Recorder> service = new wire::Recorder(kToken);
    const sp<IChannelManager> proxy = IChannelManager::asInterface(service);
    // The third word is the RF channel. Its low 16 bits are 0xFFFF, which the signed field shows
    // as -1.
    service->answer({W(0), W(0), W(0x1FFFF), W(0), W(0)});
    ChannelInfo info = {};
    proxy->getCurrentChannelInformation(&info);
    EXPECT_EQ(info.m_u8RFCh, -1);

    const sp<FakeChannelManager> stub = new FakeChannelManager();
    // The operation returns a bool, so the fake needs one scripted item to answer with.
    stub->script.load({W(1)});
    Parcel data, reply;
    data.writeInterfaceToken(kToken);
    // Only the low half of 0x10005 reaches the service, as 5.
    data.writeInt32(0x10005);
    IInterface::asBinder(stub)->transact(IChannelManager::CHANNELMANAGER_ATSC_deleteChannelInfoByRf, data, &reply);
    EXPECT_EQ(stub->script.received(), (Items{W(5)}));
}

// What the service does not fill travels as zero, never as stale memory.
TEST(ChannelManagerWireRecords, StubSendsZerosForFieldsTheServiceLeftAlone) {
    // The script is deliberately not loaded, so the fake's fill() leaves each record exactly as
    // the stub prepared it. The counts are the number words of the three layouts: 18 full, 12
    // short and 13 current, each followed by the name.
    const sp<FakeChannelManager> service = new FakeChannelManager();
    const struct {
        uint32_t code;
        Items request;
        Items reply;
    } unfilled[] = {
        {6, {W(0), W(0), W(0), W(0)}, Items(18, W(0))},
        {24, {W(0)}, Items(12, W(0))},
        {25, {}, Items(13, W(0))},
    };
    for (const auto& u : unfilled) {
        Parcel data, reply;
        data.writeInterfaceToken(kToken);
        wire::append(data, u.request);
        EXPECT_EQ(IInterface::asBinder(service)->transact(u.code, data, &reply), NO_ERROR);
        // The name travels last in each layout, so an untouched one adds an empty string after the
        // zero words.
        Items expected = u.reply;
        expected.push_back(S(""));
        EXPECT_EQ(wire::rest(reply), wire::bytesOf(expected)) << u.code;
    }
}

TEST(ChannelManagerWireRecords, FailedCallsReadAsZerosAndEmpty) {
    const sp<IBinder> nobody = new BBinder();  // answers every code with UNKNOWN_TRANSACTION and no data
    const sp<IChannelManager> proxy = IChannelManager::asInterface(nobody);
    ProgramInfoQueryCriteria query = {};
    ProgramInfo full = channelcases::untouchedProgram();
    // untouchedProgram() leaves number and isLock at zero and false, so they need other values
    // first or the reset could not be seen.
    full.number = 9;
    full.isLock = true;
    proxy->getProgramInfo(query, 0, &full);
    EXPECT_EQ(full.number, 0);
    EXPECT_EQ(full.antennaType, 0);
    EXPECT_FALSE(full.isLock);
    EXPECT_STREQ(full.serviceName.c_str(), "");
    ProgramInfo current = channelcases::untouchedProgram();
    proxy->getCurrentProgramInfo(&current);
    // The current-program layout carries screenMuteStatus but not frequency, so a failed call
    // clears the first and keeps the caller's mark in the second.
    EXPECT_EQ(current.screenMuteStatus, 0);
    EXPECT_EQ(current.frequency, channelcases::kUntouched) << "not carried, so not read";
    String8 name("stale");
    proxy->getProgramName(1, 1, 1, name);
    EXPECT_STREQ(name.c_str(), "");
    EXPECT_EQ(proxy->getProgramCount(0), 0);
    EXPECT_FALSE(proxy->changeToFirstService(0, 0));
}

// Pass-through: the caller's parcel goes as it is, and the reply is the service's.
TEST(ChannelManagerWirePassThrough, ProxySendsTheCallersParcelUnchanged) {
    const sp<wire::Recorder> service = new wire::Recorder(kToken);
    service->answer({W(99), S("by id")});
    const sp<IChannelManager> proxy = IChannelManager::asInterface(service);
    Parcel request, reply;
    // The caller writes the token here, since the proxy forwards this parcel without adding one.
    request.writeInterfaceToken(kToken);
    wire::append(request, {W(305), S("x")});
    EXPECT_EQ(proxy->getProgramInfoById(request, &reply), NO_ERROR);
    EXPECT_EQ(service->lastCode, 33u);
    EXPECT_TRUE(service->tokenMatched);
    EXPECT_EQ(service->request, wire::bytesOf({W(305), S("x")}));
    // The bytes are taken from the start of the parcel, independent of its read position.
    EXPECT_EQ(std::vector<uint8_t>(reply.data(), reply.data() + reply.dataSize()),
              wire::bytesOf({W(99), S("by id")}));
}

// One transaction with an unmatched token shows that the proxy neither supplies the missing token
// nor holds the call back.
TEST(ChannelManagerWirePassThrough, ProxyAddsNoTokenOfItsOwn) {
    const sp<wire::Recorder> service = new wire::Recorder(kToken);
    const sp<IChannelManager> proxy = IChannelManager::asInterface(service);
    Parcel request, reply;
    request.writeInt32(305);
    proxy->getProgramInfoById(request, &reply);
    EXPECT_EQ(service->transactions, 1);
    EXPECT_FALSE(service->tokenMatched);
}

TEST(ChannelManagerWirePassThrough, ProxyReturnsTheTransactionStatus) {
    const sp<IChannelManager> proxy = IChannelManager::asInterface(new BBinder());
    Parcel request, reply;
    request.writeInterfaceToken(kToken);
    EXPECT_EQ(proxy->getProgramInfoById(request, &reply), UNKNOWN_TRANSACTION);
}

// The fake reads 41 and writes 42, which works only if the stub has already moved the read
// position past the token. It returns UNKNOWN_ERROR, yet the transaction must report NO_ERROR.
TEST(ChannelManagerWirePassThrough, StubLetsTheServiceReadAndWriteAndReturnsZero) {
    const sp<FakeChannelManager> service = new FakeChannelManager();
    Parcel data, reply;
    data.writeInterfaceToken(kToken);
    data.writeInt32(41);
    EXPECT_EQ(IInterface::asBinder(service)->transact(33, data, &reply), NO_ERROR)
        << "the service's own status is not passed on";
    EXPECT_EQ(service->byIdCalls, 1);
    EXPECT_EQ(wire::rest(reply), wire::bytesOf({W(42)}));
}

// This parcel has no token at all; its first word is the argument, and the stub must refuse before
// the service sees it.
TEST(ChannelManagerWirePassThrough, StubRefusesAnotherInterface) {
    const sp<FakeChannelManager> service = new FakeChannelManager();
    Parcel data, reply;
    data.writeInt32(41);
    EXPECT_EQ(IInterface::asBinder(service)->transact(33, data, &reply), PERMISSION_DENIED);
    EXPECT_EQ(service->byIdCalls, 0);
}

// The name is checked on the class and again through a proxy object, against literals so that a
// changed constant cannot agree with itself.
TEST(ChannelManagerDescriptors, AreTheInterfaceNames) {
    EXPECT_STREQ(String8(IChannelManager::descriptor).c_str(), "koral.IChannelManager");
    EXPECT_STREQ(String8(IChannelManager::asInterface(new BBinder())->getInterfaceDescriptor()).c_str(),
                 "koral.IChannelManager");
}

}  // namespace
