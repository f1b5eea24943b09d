// ITimerManager on the wire: each case of the transaction table checked on
// the proxy side (exactly the request sent, the reply read back into the
// caller's values) and on the stub side (exactly the request's values handed
// to the service, exactly the reply written); then the irregular corners.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include <timermanager/ITimerManager.h>

#include "FakeTimerManager.h"
#include "TimerCases.h"

namespace {

using namespace android;
using namespace timercases;

// The descriptor as the system fixes it, never the library's own constant.
const String16 kToken("koral.ITimerManager");

// The parameter is an index into cases(), not a transaction code: index 25 is code 37.
class TimerManagerWire : public testing::TestWithParam<size_t> {
protected:
    const WireCase& wireCase() const { return cases()[GetParam()]; }
};

TEST_P(TimerManagerWire, ProxySendsTheRequestAndReadsTheReply) {
    const sp<wire::Recorder> service = new wire::Recorder(kToken);
    service->answer(wireCase().reply);
    const sp<ITimerManager> proxy = ITimerManager::asInterface(service);
    // Expectations on the values read back are inside the lambda; what follows checks the request.
    wireCase().call.onProxy(*proxy);
    EXPECT_EQ(service->transactions, 1);
    EXPECT_EQ(service->lastCode, wireCase().code);
    EXPECT_EQ(service->lastFlags, 0u) << "no transaction is one-way";
    EXPECT_TRUE(service->tokenMatched);
    EXPECT_EQ(service->request, wire::bytesOf(wireCase().request));
}

TEST_P(TimerManagerWire, StubHandsTheServiceTheRequestAndWritesTheReply) {
    const sp<FakeTimerManager> service = new FakeTimerManager();
    // The reply words become the service's return values; the stub must then write the same words
    // into the parcel.
    service->script.load(wireCase().reply);
    Parcel data, reply;
    data.writeInterfaceToken(kToken);
    wire::append(data, wireCase().request);
    EXPECT_EQ(IInterface::asBinder(service)->transact(wireCase().code, data, &reply), NO_ERROR);
    // Needed for rows such as code 1, with neither request nor reply: the comparisons below would
    // also hold if the service had not been called.
    EXPECT_GT(service->script.calls(), 0);
    EXPECT_EQ(service->script.received(), wireCase().request);
    EXPECT_EQ(service->script.unused(), 0u);
    EXPECT_EQ(wire::rest(reply), wire::bytesOf(wireCase().reply));
}

TEST_P(TimerManagerWire, StubRefusesAnotherInterfaceWithoutCallingTheService) {
    const sp<FakeTimerManager> service = new FakeTimerManager();
    Parcel data, reply;
    // The callback interface's token: a real name, but the wrong one for this stub.
    data.writeInterfaceToken(String16("koral.ITimerManagerClient"));
    wire::append(data, wireCase().request);
    EXPECT_EQ(IInterface::asBinder(service)->transact(wireCase().code, data, &reply), PERMISSION_DENIED);
    EXPECT_EQ(service->script.calls(), 0);
    EXPECT_EQ(reply.dataSize(), 0u);
}

// One instance per row, 39 in all. Naming by code makes a failure easy to find although rows are
// not in code order.
INSTANTIATE_TEST_SUITE_P(Table, TimerManagerWire, testing::Range(size_t(0), cases().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             return "code" + std::to_string(cases()[info.param].code);
                         });

TEST(TimerManagerWireCodes, TheTableCoversEveryCodeOnce) {
    std::vector<uint32_t> codes;
    for (const WireCase& c : cases()) codes.push_back(c.code);
    // Sorting first lets rows stand in any order, as 37 does between 25 and 26. A gap or a
    // duplicate would then differ from the run 1 to 39.
    std::sort(codes.begin(), codes.end());
    std::vector<uint32_t> expected(39);
    for (uint32_t i = 0; i < 39; ++i) expected[i] = i + 1;
    EXPECT_EQ(codes, expected);
}

TEST(TimerManagerWireCodes, CodesAfterTheLastAreUnknownTransactions) {
    const sp<FakeTimerManager> service = new FakeTimerManager();
    // 0 lies just before the first code and 40 just after the last. In contrast to the callback
    // stub, this one logs nothing.
    for (const uint32_t code : {0u, 40u, 41u, 1000u}) {
        Parcel data, reply;
        data.writeInterfaceToken(kToken);
        testing::internal::CaptureStdout();
        EXPECT_EQ(IInterface::asBinder(service)->transact(code, data, &reply), UNKNOWN_TRANSACTION) << code;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "no log line for code " << code;
    }
    EXPECT_EQ(service->script.calls(), 0);
}

// Each value the service wrote keeps the low bits of its field's width.
struct Narrowing {
    const char* what;
    uint32_t code;
    Items reply;
    std::function<void(ITimerManager&)> check;
};

const Narrowing kNarrowings[] = {
    {"service number 70000 stored as 4464; major and minor kept", 9,
     join({ws({0x1FFFF, 0x1FF, 0x100, -1, 70000, 0x3FF, 70000, 0x10001}), ws({2, 1})}),
     [](ITimerManager& t) {
         // 70000 - 65536 = 4464 in the 16-bit service number, while the same word fits the 32-bit
         // duration. The start time -1 becomes 0xFFFFFFFF, and the flag word 2 becomes 1, since a
         // bool keeps no more than zero or nonzero.
         EPG_EVENT_TIMER_INFO info = kEvent;
         info.u16MajorNumber = 11;
         info.u16MinorNumber = 22;
         EXPECT_TRUE(t.getEpgTimerEventByIndex(info, 0));
         EXPECT_EQ(fieldsOf(info), ws({0xFFFF, 0xFF, 0, 0xFFFFFFFF, 70000, 0xFF, 4464, 1, 11, 22, 1}));
     }},
    {"recording program: the same widths", 11, ws({65536, 256, 257, 0, 0, 256, 65537, 65535, 0, 0}),
     [](ITimerManager& t) {
         // 65535 and 7 in the expected list are kEvent's own major and minor number.
         EPG_EVENT_TIMER_INFO info = kEvent;
         EXPECT_FALSE(t.getEpgTimerRecordingProgram(info));
         EXPECT_EQ(fieldsOf(info), ws({0, 0, 1, 0, 0, 0, 1, 65535, 65535, 7, 0}));
     }},
    {"year keeps 16 bits, the others 8", 14, ws({0x107E8, 0x10C, 0x11F, 0x117, 0x13B, 0x13A}),
     [](ITimerManager& t) {
         // For the year, 0x107E8 loses its top bit and leaves 0x7E8 = 2024; for the month, 0x10C
         // leaves 12.
         ST_TIME time = {};
         t.getStClkTime(time);
         EXPECT_EQ(fieldsOf(time), kTimeWords);
     }},
    {"channel number and volume of the on-time description", 26, join({kTimeWords, ws({1, 2, 70000, 300, 4})}),
     [](ITimerManager& t) {
         ST_TIME time = {};
         int32_t period = 0, bootMode = 0;
         // Of 300 the low 8 bits remain, 300 - 256 = 44; the 70000 becomes 4464 again.
         TimerOnTimeTvDes des = {};
         t.getOnTime(time, period, des, bootMode);
         EXPECT_EQ(fieldsOf(des), ws({2, 4464, 44}));
         EXPECT_EQ(bootMode, 4);
     }},
    {"sleep mode time keeps its low 8 bits", 30, ws({0x1FF}),
     [](ITimerManager& t) { EXPECT_EQ(t.getSleepModeTime(), 0xFF); }},
    {"sleep mode time 256 reads as 0", 30, ws({256}), [](ITimerManager& t) { EXPECT_EQ(t.getSleepModeTime(), 0); }},
    {"any nonzero word is true", 39, ws({-1}), [](ITimerManager& t) { EXPECT_TRUE(t.getDaylightSavingState()); }},
};

TEST(TimerManagerWireNarrowing, ProxyKeepsTheLowBitsOfEachField) {
    for (const Narrowing& n : kNarrowings) {
        SCOPED_TRACE(n.what);
        const sp<wire::Recorder> service = new wire::Recorder(kToken);
        service->answer(n.reply);
        n.check(*ITimerManager::asInterface(service));
        EXPECT_EQ(service->lastCode, n.code);
    }
}

TEST(TimerManagerWireNarrowing, StubNarrowsEachRequestValueToItsParameter) {
    const struct {
        uint32_t code;
        Items request;
        // What the service must receive: for code 2, 0x1FF becomes 255, 65536 becomes 0 and the
        // flag word 2 becomes 1.
        Items handed;
    } cases[] = {
        {12, ws({70000}), ws({4464})},
        {2, ws({0x1FFFF, 0x1FF, 0x100, 0, 0, 0x3FF, 70000, 0x10001, 65536, 65537, 2}),
         ws({65535, 255, 0, 0, 0, 255, 4464, 1, 0, 1, 1})},
        {20, ws({0x107E8, 0x10C, 0x11F, 0x117, 0x13B, 0x13A, 5}), join({kTimeWords, ws({1})})},
    };
    for (const auto& c : cases) {
        const sp<FakeTimerManager> service = new FakeTimerManager();
        // One answer is enough for codes 2 and 12; code 20 returns nothing and leaves it unused,
        // so unused() is not checked here.
        service->script.load(ws({0}));
        Parcel data, reply;
        data.writeInterfaceToken(kToken);
        wire::append(data, c.request);
        EXPECT_EQ(IInterface::asBinder(service)->transact(c.code, data, &reply), NO_ERROR) << c.code;
        EXPECT_EQ(service->script.received(), c.handed) << c.code;
    }
}

// The short layout leaves the major and minor numbers out: the service sees them as 0.
TEST(TimerManagerWireLayouts, ShortLayoutReachesTheServiceWithoutMajorAndMinor) {
    for (const uint32_t code : {9u, 11u, 18u}) {
        const sp<FakeTimerManager> service = new FakeTimerManager();
        // Code 18 answers with a single number; 9 and 11 also fill the record, nine words, before
        // their bool.
        service->script.load(code == 18 ? ws({0}) : join({kAnswerShort, ws({0})}));
        Parcel data, reply;
        data.writeInterfaceToken(kToken);
        // Of the three, code 9 alone sends an index after the record.
        wire::append(data, code == 9 ? join({kEventShort, ws({0})}) : kEventShort);
        EXPECT_EQ(IInterface::asBinder(service)->transact(code, data, &reply), NO_ERROR) << code;
        EPG_EVENT_TIMER_INFO expected = kEvent;
        expected.u16MajorNumber = 0;
        expected.u16MinorNumber = 0;
        // Uses lastEvent because the script records nine values and would not show the two
        // numbers.
        EXPECT_EQ(fieldsOf(service->lastEvent), fieldsOf(expected)) << code;
    }
}

TEST(TimerManagerWireLayouts, TheSameRecordTravelsAsElevenOrNineValues) {
    const sp<wire::Recorder> service = new wire::Recorder(kToken);
    const sp<ITimerManager> proxy = ITimerManager::asInterface(service);
    // Sends 8 + 2 + 1 = 11 words, 44 bytes; the call further down sends 9 words, 36 bytes.
    proxy->addEpgEvent(kEvent);
    EXPECT_EQ(service->request.size(), 11 * sizeof(int32_t));
    proxy->isEpgTimerSettingValid(kEvent);
    EXPECT_EQ(service->request.size(), 9 * sizeof(int32_t));
}

TEST(TimerManagerWireFailures, FailedCallReadsAsZerosInEveryCarriedField) {
    const sp<IBinder> nobody = new BBinder();  // answers every code with UNKNOWN_TRANSACTION and no data
    const sp<ITimerManager> proxy = ITimerManager::asInterface(nobody);
    // Starts filled, so the zeros must come from the failed call. Major and minor number are not
    // part of the reply and stay at 65535 and 7.
    EPG_EVENT_TIMER_INFO info = kEvent;
    EXPECT_FALSE(proxy->getEpgTimerEventByIndex(info, 1));
    EXPECT_EQ(fieldsOf(info), ws({0, 0, 0, 0, 0, 0, 0, 0, 65535, 7, 0}));
    tm time = {};
    time.tm_sec = 9;
    // tm_yday does not travel and keeps its 100, whereas tm_sec drops from 9 to 0.
    time.tm_yday = 100;
    proxy->getClkTime(time);
    EXPECT_EQ(fieldsOf(time), ws({0, 0, 0, 0, 0, 0, 0, 100, 0, 0}));
    // Outputs are overwritten with 0 rather than left at 5, so a caller cannot tell a failure from
    // a reply of zeros by the values.
    int32_t offset = 5, next = 5;
    uint32_t change = 5;
    proxy->getUTCTimeOffset(offset, next, change);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(next, 0);
    EXPECT_EQ(change, 0u);
    EXPECT_FALSE(proxy->getDaylightSavingState());
    EXPECT_EQ(proxy->addEpgEvent(kEvent), 0);
}

// A conversion without a record has nothing to send or fill.
TEST(TimerManagerWireFailures, ConversionWithoutARecordSendsNothing) {
    const sp<wire::Recorder> service = new wire::Recorder(kToken);
    const sp<ITimerManager> proxy = ITimerManager::asInterface(service);
    proxy->convertSeconds2StTime(60, nullptr);
    // The proxy returns 0 by itself; the transaction count below shows that neither conversion
    // sent anything.
    EXPECT_EQ(proxy->convertStTime2Seconds(nullptr), 0u);
    EXPECT_EQ(service->transactions, 0);
}

TEST(TimerManagerWireNames, DescriptorIsTheSystemsName) {
    EXPECT_EQ(String8(ITimerManager::descriptor), String8("koral.ITimerManager"));
    EXPECT_EQ(String8(ITimerManager::asInterface(new wire::Recorder(kToken))->getInterfaceDescriptor()),
              String8("koral.ITimerManager"));
}

}  // namespace
