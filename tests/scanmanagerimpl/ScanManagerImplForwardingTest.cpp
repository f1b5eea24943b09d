// The facade's forwarding operations driven through the transaction table:
// each must send its own code with its arguments in order and hand back
// what the reply holds. The facade connects, through the registry, to an
// entry object in this process whose connection is a proxy over a recorder,
// so every request is marshalled as it would be for another process.
#include <memory>

#include <gtest/gtest.h>

#include <binder/IServiceManager.h>
#include <scanmanagerimpl/ScanManagerImpl.h>

#include "BinderWorld.h"
#include "WireCases.h"
#include <wire/Wire.h>

using namespace android;

namespace {

const String16 kToken("koral.IScanManagerImpl");

// Hands each client a proxy over the recorder the test put in place.
class RecordingEntry : public BnScanManagerImplService {
public:
    sp<wire::Recorder> recorder;
    sp<IScanManagerImpl> connect(const sp<IScanManagerImplClient>& /*client*/) override {
        return IScanManagerImpl::asInterface(recorder);
    }
};

// One world for the suite: this process's runtime stays with the driver it first reached.
class ScanManagerImplForwarding : public testing::TestWithParam<size_t> {
public:
    static void SetUpTestSuite() {
        world = new koral::test::BinderWorld();
        entry = new RecordingEntry();
        ASSERT_EQ(defaultServiceManager()->addService(String16("koral.ScanManagerImpl"), entry), NO_ERROR);
    }
    static void TearDownTestSuite() {
        delete world;
        world = nullptr;
    }

protected:
    // A facade connected to a fresh recorder that answers with `reply`.
    static sp<ScanManagerImpl> connectTo(const sp<wire::Recorder>& recorder) {
        entry->recorder = recorder;
        return ScanManagerImpl::connect();
    }

    static koral::test::BinderWorld* world;
    static sp<RecordingEntry> entry;
};

koral::test::BinderWorld* ScanManagerImplForwarding::world = nullptr;
sp<RecordingEntry> ScanManagerImplForwarding::entry;

TEST_P(ScanManagerImplForwarding, FacadeSendsTheRequestAndReadsTheReply) {
    const scancases::WireCase& c = scancases::cases()[GetParam()];
    const sp<wire::Recorder> recorder = new wire::Recorder(kToken);
    recorder->answer(c.reply);
    const sp<ScanManagerImpl> facade = connectTo(recorder);
    ASSERT_NE(facade, nullptr);
    testing::internal::CaptureStdout();
    c.onFacade(*facade);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), scancases::traced("Send ", c.trace));
    EXPECT_EQ(recorder->transactions, 1);
    EXPECT_EQ(recorder->lastCode, c.code);
    EXPECT_EQ(recorder->lastFlags, 0u);
    EXPECT_TRUE(recorder->tokenMatched);
    EXPECT_EQ(recorder->request, wire::bytesOf(c.request));
}

INSTANTIATE_TEST_SUITE_P(Table, ScanManagerImplForwarding, testing::Range(size_t(0), scancases::cases().size()),
                         scancases::caseName);

struct PassThrough {
    uint32_t code;
    void (*call)(ScanManagerImpl& t, const Parcel& request, Parcel* reply);
};

class ScanManagerImplForwardingPassThrough : public ScanManagerImplForwarding {};

TEST_P(ScanManagerImplForwardingPassThrough, FacadeHandsOnTheCallersParcels) {
    const PassThrough passThroughs[] = {
            {33, [](ScanManagerImpl& t, const Parcel& q, Parcel* r) { EXPECT_EQ(t._getRegionInfo(q, r), NO_ERROR); }},
            {45, [](ScanManagerImpl& t, const Parcel& q, Parcel* r) { EXPECT_FALSE(t.setDvbsScanParam(q, r)); }},
    };
    const PassThrough& p = passThroughs[GetParam()];
    const sp<wire::Recorder> recorder = new wire::Recorder(kToken);
    recorder->answer({wire::W(8), wire::S("reply")});
    const sp<ScanManagerImpl> facade = connectTo(recorder);
    ASSERT_NE(facade, nullptr);
    Parcel request, reply;
    request.writeInterfaceToken(kToken);
    wire::append(request, {wire::W(5), wire::S("request")});
    testing::internal::CaptureStdout();
    p.call(*facade, request, &reply);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(recorder->lastCode, p.code);
    EXPECT_TRUE(recorder->tokenMatched);
    EXPECT_EQ(recorder->request, wire::bytesOf({wire::W(5), wire::S("request")}));
    EXPECT_EQ(wire::rest(reply), wire::bytesOf({wire::W(8), wire::S("reply")}));
}

INSTANTIATE_TEST_SUITE_P(Codes, ScanManagerImplForwardingPassThrough, testing::Values(size_t(0), size_t(1)));

}  // namespace
