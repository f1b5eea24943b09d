// The two pass-through codes: the caller builds the whole request, token
// included, and supplies the reply; the stub checks the token and hands the
// rest to the service. Their results come from the transaction's status.
#include <gtest/gtest.h>

#include <scanmanagerimpl/IScanManagerImpl.h>

#include "FakeScanManagerImpl.h"
#include <wire/Wire.h>

namespace {

using namespace android;
using wire::Items;
using wire::W;

const String16 kToken("koral.IScanManagerImpl");

struct PassThrough {
    uint32_t code;
    const char* name;
    // Makes the call and returns its result as the status word it stands for.
    status_t (*call)(IScanManagerImpl& t, const Parcel& request, Parcel* reply);
};

const PassThrough kPassThroughs[] = {
    {33, "DTVSCANMANAGER_GET_REGION_INFO",
     [](IScanManagerImpl& t, const Parcel& request, Parcel* reply) { return t._getRegionInfo(request, reply); }},
    {45, "DVBSCANMANAGER_SET_DVBS_SCAN_PARAM",
     [](IScanManagerImpl& t, const Parcel& request, Parcel* reply) {
         return status_t(t.setDvbsScanParam(request, reply) ? 1 : 0);
     }},
};

class ScanManagerImplPassThrough : public testing::TestWithParam<PassThrough> {};

TEST_P(ScanManagerImplPassThrough, ProxySendsTheCallersParcelsAsTheyAre) {
    const sp<wire::Recorder> service = new wire::Recorder(kToken);
    service->answer({W(8), W(-9)});
    Parcel request, reply;
    request.writeInterfaceToken(kToken);
    wire::append(request, {W(5), W(6)});
    testing::internal::CaptureStdout();
    GetParam().call(*IScanManagerImpl::asInterface(service), request, &reply);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("Send ") + GetParam().name + "\n");
    EXPECT_EQ(service->lastCode, GetParam().code);
    EXPECT_EQ(service->lastFlags, 0u);
    EXPECT_TRUE(service->tokenMatched) << "the caller's token, and no second one";
    EXPECT_EQ(service->request, wire::bytesOf({W(5), W(6)}));
    EXPECT_EQ(wire::rest(reply), wire::bytesOf({W(8), W(-9)}));
}

TEST_P(ScanManagerImplPassThrough, ProxyAddsNoTokenOfItsOwn) {
    const sp<wire::Recorder> service = new wire::Recorder(kToken);
    Parcel request, reply;
    wire::append(request, {W(5)});
    testing::internal::CaptureStdout();
    GetParam().call(*IScanManagerImpl::asInterface(service), request, &reply);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(service->transactions, 1);
    EXPECT_FALSE(service->tokenMatched);
}

TEST_P(ScanManagerImplPassThrough, StubHandsTheServiceTheRequestAfterTheToken) {
    const sp<FakeScanManagerImpl> service = new FakeScanManagerImpl();
    service->script.load({W(1)});
    service->passThroughWords = {W(42), W(-1)};
    Parcel data, reply;
    data.writeInterfaceToken(kToken);
    wire::append(data, {W(5), W(6)});
    testing::internal::CaptureStdout();
    IInterface::asBinder(service)->transact(GetParam().code, data, &reply);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("Receive ") + GetParam().name + "\n");
    EXPECT_EQ(service->script.received(), (Items{W(5), W(6)}));
    EXPECT_EQ(wire::rest(reply), wire::bytesOf({W(42), W(-1)}));
}

TEST_P(ScanManagerImplPassThrough, StubRefusesARequestWithoutTheToken) {
    const sp<FakeScanManagerImpl> service = new FakeScanManagerImpl();
    Parcel data, reply;
    wire::append(data, {W(5), W(6)});
    testing::internal::CaptureStdout();
    EXPECT_EQ(IInterface::asBinder(service)->transact(GetParam().code, data, &reply), PERMISSION_DENIED);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("Receive ") + GetParam().name + "\n");
    EXPECT_EQ(service->script.calls(), 0);
    EXPECT_EQ(reply.dataSize(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Codes, ScanManagerImplPassThrough, testing::ValuesIn(kPassThroughs),
                         [](const testing::TestParamInfo<PassThrough>& info) {
                             return "code" + std::to_string(info.param.code);
                         });

// Hands every call on to another binder, so that a proxy in this process
// reaches a local stub through its transact, as a remote caller would.
class Relay : public BBinder {
public:
    explicit Relay(const sp<IBinder>& target) : mTarget(target) {}
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) override {
        return mTarget->transact(code, data, reply, flags);
    }

private:
    const sp<IBinder> mTarget;
};

// The stub's status: code 33 always 0, code 45 the service's bool. In one
// process the proxy sees that status unchanged.
TEST(ScanManagerImplPassThroughStatus, FollowsEachCodesRule) {
    const struct {
        const PassThrough& passThrough;
        Items serviceResult;
        status_t stubStatus;
        status_t proxyResult;  // _getRegionInfo's status, or setDvbsScanParam's bool as 0/1
    } cases[] = {
        {kPassThroughs[0], {W(-5)}, NO_ERROR, NO_ERROR},
        {kPassThroughs[0], {W(7)}, NO_ERROR, NO_ERROR},
        {kPassThroughs[1], {W(1)}, 1, 1},
        {kPassThroughs[1], {W(0)}, NO_ERROR, 0},
    };
    for (const auto& c : cases) {
        const uint32_t code = c.passThrough.code;
        const sp<FakeScanManagerImpl> service = new FakeScanManagerImpl();
        Parcel data, reply;
        data.writeInterfaceToken(kToken);
        testing::internal::CaptureStdout();
        service->script.load(c.serviceResult);
        EXPECT_EQ(IInterface::asBinder(service)->transact(code, data, &reply), c.stubStatus) << code;
        service->script.load(c.serviceResult);
        const sp<IScanManagerImpl> proxy = IScanManagerImpl::asInterface(new Relay(IInterface::asBinder(service)));
        EXPECT_EQ(c.passThrough.call(*proxy, data, &reply), c.proxyResult) << code;
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(service->script.unused(), 0u);
    }
}

// A failed transaction: code 33 reports the failure, code 45 reads it as true.
TEST(ScanManagerImplPassThroughStatus, FailedTransaction) {
    const sp<IScanManagerImpl> proxy = IScanManagerImpl::asInterface(new BBinder());
    Parcel request, reply;
    request.writeInterfaceToken(kToken);
    testing::internal::CaptureStdout();
    EXPECT_EQ(proxy->_getRegionInfo(request, &reply), UNKNOWN_TRANSACTION);
    EXPECT_TRUE(proxy->setDvbsScanParam(request, &reply));
    testing::internal::GetCapturedStdout();
}

}  // namespace
