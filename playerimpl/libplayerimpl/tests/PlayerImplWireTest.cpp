// Each case of the table is checked on both sides: the proxy must send
// exactly the request and read back the reply into the caller's values; the
// stub must hand the service exactly the request's values and write exactly
// the reply. The token is checked against the literal name, not against the
// library's own constant.
#include <string.h>

#include <set>
#include <string>

#include <gtest/gtest.h>

#include <playerimpl/IPlayerImpl.h>

#include "FakePlayerImpl.h"
#include "PlayerImplWireCases.h"

namespace {

using namespace android;
using namespace playertest;

// The table is reached by index all through the file, so a test parameter is a plain number and
// the full case is looked up again when needed.
const std::vector<WireCase<IPlayerImpl>>& cases() { return wireCases<IPlayerImpl>(); }

class PlayerImplWire : public testing::TestWithParam<size_t> {
protected:
    const WireCase<IPlayerImpl>& wireCase() const { return cases()[GetParam()]; }

    void loadRequest(Parcel& data, const char* token) const {
        // The token goes in first because the stub checks it at the head of the parcel, before it
        // reads the request's values. The token is a parameter so that the same request can also
        // be sent under a wrong name.
        data.writeInterfaceToken(String16(token));
        wire::append(data, wireCase().request);
    }
};

TEST_P(PlayerImplWire, ProxySendsTheRequestAndReadsTheReply) {
    const sp<wire::Recorder> service = new wire::Recorder(String16(kPlayerToken));
    // The reply has to be in place before the call, since the proxy reads it within that same
    // call.
    service->answer(wireCase().reply);
    const sp<IPlayerImpl> proxy = IPlayerImpl::asInterface(service);
    wireCase().call(*proxy);
    EXPECT_EQ(service->transactions, 1);
    EXPECT_EQ(service->lastCode, wireCase().code);
    EXPECT_EQ(service->lastFlags, 0u) << "every request waits for its reply";
    EXPECT_TRUE(service->tokenMatched);
    EXPECT_EQ(service->request, wire::bytesOf(wireCase().request));
}

TEST_P(PlayerImplWire, StubHandsTheServiceTheRequestAndWritesTheReply) {
    const sp<FakePlayerImpl> service = new FakePlayerImpl();
    // A case names its answers separately only where what the service returns differs from the
    // words on the wire. Otherwise the reply doubles as the script.
    service->script.load(wireCase().answers.value_or(wireCase().reply));
    Parcel data, reply;
    loadRequest(data, kPlayerToken);
    const status_t status = IInterface::asBinder(service)->transact(wireCase().code, data, &reply);
    // For a code the stub does not serve, a matching token changes nothing: the service stays
    // uncalled and the reply stays empty.
    if (!wireCase().served) {
        EXPECT_EQ(status, UNKNOWN_TRANSACTION);
        EXPECT_EQ(service->script.calls(), 0);
        EXPECT_EQ(reply.dataSize(), 0u);
        return;
    }
    EXPECT_EQ(status, NO_ERROR);
    EXPECT_GT(service->script.calls(), 0);
    EXPECT_EQ(service->script.received(), wireCase().received.value_or(wireCase().request));
    // An answer left over would mean that the stub made fewer calls, or took fewer values from the
    // service, than the case expects.
    EXPECT_EQ(service->script.unused(), 0u);
    EXPECT_EQ(wire::rest(reply), wire::bytesOf(wireCase().reply));
}

TEST_P(PlayerImplWire, StubRefusesAnotherInterfaceWithoutCallingTheService) {
    const sp<FakePlayerImpl> service = new FakePlayerImpl();
    // The names are near misses, among them one that differs only in the case of a single letter,
    // so a prefix match or a match that ignores case would fail here.
    for (const char* token : {"koral.IPlayerImplClient", "koral.IPlayerImplService", "koral.IplayerImpl", ""}) {
        Parcel data, reply;
        loadRequest(data, token);
        // A code that is not served is reported as unknown whatever the token says, so only served
        // codes can show the refusal.
        const status_t expected = wireCase().served ? PERMISSION_DENIED : UNKNOWN_TRANSACTION;
        EXPECT_EQ(IInterface::asBinder(service)->transact(wireCase().code, data, &reply), expected) << token;
        EXPECT_EQ(reply.dataSize(), 0u);
    }
    EXPECT_EQ(service->script.calls(), 0);
}

// Several rows may share a code and test names must be unique, so the row index is appended: row 3
// with code 12 becomes "code12_3". The range excludes its end, which makes the last index size
// minus one.
INSTANTIATE_TEST_SUITE_P(Table, PlayerImplWire, testing::Range(size_t(0), cases().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             return "code" + std::to_string(cases()[info.param].code) + "_" +
                                    std::to_string(info.param);
                         });

TEST(PlayerImplWireCodes, TheTableCoversEveryCodeButTheReservedOnes) {
    std::set<uint32_t> covered;
    for (const auto& c : cases()) covered.insert(c.code);
    for (uint32_t code = 1; code <= 151; ++code) {
        // The set holds a code at most once, so count is 0 or 1 and "not equal" settles it: a
        // reserved code must not give 1, and any other code must not give 0.
        EXPECT_NE(covered.count(code), isReservedCode(code) ? 1u : 0u) << code;
    }
}

TEST(PlayerImplWireCodes, DescriptorIsTheInterfaceName) {
    EXPECT_EQ(std::string(String8(IPlayerImpl::descriptor).c_str()), "koral.IPlayerImpl");
}

TEST(PlayerImplWireCodes, ReservedAndUnassignedCodesAreUnknownTransactions) {
    const sp<FakePlayerImpl> service = new FakePlayerImpl();
    // The first seven codes lie inside the table's range of 1 to 151, 152 is the first one past
    // it, and 0x00FFFFFF is the last code Binder leaves to user transactions. The token written
    // below is the right one, so a refusal can only come from the code.
    for (const uint32_t code : {27u, 42u, 43u, 44u, 45u, 47u, 48u, 152u, 0x00FFFFFFu}) {
        Parcel data, reply;
        data.writeInterfaceToken(String16(kPlayerToken));
        EXPECT_EQ(IInterface::asBinder(service)->transact(code, data, &reply), UNKNOWN_TRANSACTION) << code;
        EXPECT_EQ(reply.dataSize(), 0u);
    }
    EXPECT_EQ(service->script.calls(), 0);
}

TEST(PlayerImplWireCodes, FailedCallReadsAsZerosAndLeavesRawRecordsAlone) {
    const sp<IBinder> nobody = new BBinder();  // answers every code with UNKNOWN_TRANSACTION and no data
    const sp<IPlayerImpl> proxy = IPlayerImpl::asInterface(nobody);
    EXPECT_EQ(proxy->getAirChannelType(), 0);
    EXPECT_EQ(proxy->getCurrentEventStatus(1), 0);
    Dtv_Demod_DVBT_info dvbt;
    // A non-zero fill makes even a write of zeros visible in the comparison after the call.
    memset(&dvbt, 0x77, sizeof(dvbt));
    const Dtv_Demod_DVBT_info dvbtBefore = dvbt;
    EXPECT_FALSE(proxy->GetDemodDVBTInfo(&dvbt));
    EXPECT_EQ(memcmp(&dvbt, &dvbtBefore, sizeof(dvbt)), 0);
    Dtv_Demod_DVBC_info dvbc;
    memset(&dvbc, 0x66, sizeof(dvbc));
    const Dtv_Demod_DVBC_info dvbcBefore = dvbc;
    EXPECT_FALSE(proxy->GetDemodDVBCInfo(&dvbc));
    EXPECT_EQ(memcmp(&dvbc, &dvbcBefore, sizeof(dvbc)), 0);
    // Unlike the raw records above, these outputs are overwritten on failure. Starting from 5
    // proves that the zeros were really stored.
    uint32_t first = 5, second = 5;
    EXPECT_FALSE(proxy->getNitFrequencyByDtvRegion(1, first, second));
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(second, 0u);
    EXPECT_EQ(text(proxy->getCurrentRatingInformation()), "");
}

TEST(PlayerImplWireCodes, StubPassesTrueForAnyNonZeroBool) {
    const sp<FakePlayerImpl> service = new FakePlayerImpl();
    // 0x100 has a low byte of zero, so a stub that cut the word down to a byte before testing it
    // would pass false.
    for (const int32_t word : {7, -1, 0x100}) {
        service->script.load({W(1)});
        Parcel data, reply;
        data.writeInterfaceToken(String16(kPlayerToken));
        data.writeInt32(word);
        EXPECT_EQ(IInterface::asBinder(service)->transact(IPlayerImpl::TVPLAYER_SETMIRROR, data, &reply), NO_ERROR);
        EXPECT_EQ(service->script.received().back(), W(1)) << word;
    }
}

TEST(PlayerImplWireCodes, DrawPreviewCcPadsItsTenBytesToTwelve) {
    const sp<wire::Recorder> service = new wire::Recorder(String16(kPlayerToken));
    DTV_CaptionSettingOption_Type options;
    // With every byte of the record at 0xFF, the zeros expected at 10 and 11 must come from the
    // parcel's padding to a multiple of four, not from the record.
    memset(&options, 0xFF, sizeof(options));
    IPlayerImpl::asInterface(service)->drawPreviewCC(&options);
    ASSERT_EQ(service->request.size(), 12u);
    EXPECT_EQ(service->request[10], 0);
    EXPECT_EQ(service->request[11], 0);
}

// Reaches a local stub through the proxy: a local stub handed to
// asInterface would be called directly, without any parcel.
class Forwarder : public BBinder {
public:
    explicit Forwarder(const sp<IBinder>& target) : mTarget(target) {}
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) override {
        // Parcels, flags and status pass through unchanged, so the caller sees exactly what the
        // target's stub produced.
        return mTarget->transact(code, data, reply, flags);
    }

private:
    sp<IBinder> mTarget;
};

// A later call is not disturbed by the word that setDtvRoute leaves unread.
TEST(PlayerImplWireCodes, UnreadRouteReplyDoesNotReachTheNextCall) {
    const sp<FakePlayerImpl> service = new FakePlayerImpl();
    const sp<IPlayerImpl> proxy = IPlayerImpl::asInterface(new Forwarder(IInterface::asBinder(service)));
    // The first word answers setDtvRoute and the second the count. A result of 1 below would mean
    // that the first reply had leaked into the second call.
    service->script.load({W(1), W(3)});
    proxy->setDtvRoute(2);
    EXPECT_EQ(proxy->getDtvRouteCount(), 3);
}

// Pass-through parcels: the caller's own token decides; the service's status does not.
class PlayerImplPassThrough : public testing::Test {
protected:
    // Members are initialised in the order they are declared, so service must stay above proxy,
    // whose initialiser uses it.
    sp<FakePlayerImpl> service = new FakePlayerImpl();
    sp<IPlayerImpl> proxy = IPlayerImpl::asInterface(new Forwarder(IInterface::asBinder(service)));
};

TEST_F(PlayerImplPassThrough, RequestWithoutTheTokenIsRefused) {
    for (const uint32_t code : {88u, 107u}) {
        Parcel request, reply;
        request.writeInt32(5);
        const status_t status = code == 88 ? proxy->getRrtInformation(request, &reply)
                                           : proxy->getVChipRatingInfo(request, &reply);
        EXPECT_EQ(status, PERMISSION_DENIED) << code;
        EXPECT_EQ(reply.dataSize(), 0u);
    }
    // No status is checked for this call, so the refusal shows only in the empty reply and the
    // untouched service.
    Parcel request, reply;
    proxy->getGingaApps(request, &reply);
    EXPECT_EQ(reply.dataSize(), 0u);
    EXPECT_EQ(service->script.calls(), 0);
}

TEST_F(PlayerImplPassThrough, TheServicesOwnErrorIsNotPassedOn) {
    Parcel request, reply;
    request.writeInterfaceToken(String16(kPlayerToken));
    // The scripted 4 is the service's own status, while the caller gets NO_ERROR. The call count
    // proves that the request did arrive.
    service->script.load({W(4)});
    EXPECT_EQ(proxy->getRrtInformation(request, &reply), NO_ERROR);
    EXPECT_EQ(service->script.calls(), 1);
}

// Counts that size a loop are bounded: at most 16 tracks travel or are
// stored, whatever the count says, and the count is clamped to 16.
class PlayerImplAudioCount : public testing::Test {
protected:
    // The bytes in "after" directly follow the record, so a track stored past its end changes
    // their fill pattern.
    struct Guarded {
        DtvAudioInfo info;
        uint8_t after[64];
    };

    // The count is written as given and is independent of the tracks that follow, so a reply can
    // claim more or fewer than it carries. Two further header words sit between the count and the
    // first track.
    static Items hostileReply(int32_t count, int tracks) {
        Items reply = words({count, 1, 2});
        for (int i = 0; i < tracks; ++i) {
            const Items track = trackWords(i);
            reply.insert(reply.end(), track.begin(), track.end());
        }
        return reply;
    }
};

TEST_F(PlayerImplAudioCount, ProxyStoresAtMostSixteenTracks) {
    // The count is narrowed to 16 bits before it is clamped: 65536 + 20 becomes 20 and then 16,
    // while 32767 is the largest value that survives the narrowing.
    for (const int32_t count : {17, 20, 32767, 65536 + 20}) {
        const sp<wire::Recorder> service = new wire::Recorder(String16(kPlayerToken));
        service->answer(hostileReply(count, 20));
        Guarded guarded;
        memset(&guarded, 0x44, sizeof(guarded));
        IPlayerImpl::asInterface(service)->getAudioInfo(guarded.info);
        const int16_t narrowed = int16_t(count);
        EXPECT_EQ(guarded.info.audLangNum, narrowed > 16 ? 16 : narrowed) << count;
        // The last slot must be filled too, which catches a clamp that stops one track early.
        EXPECT_EQ(guarded.info.audInfo[15].audPid, 115);
        for (const uint8_t byte : guarded.after) ASSERT_EQ(byte, 0x44) << "nothing written past the record";
    }
}

TEST_F(PlayerImplAudioCount, NegativeCountCarriesNoTracks) {
    const sp<wire::Recorder> service = new wire::Recorder(String16(kPlayerToken));
    // Two tracks really follow the count, so a loop that took -3 for a large unsigned number would
    // have data to store.
    service->answer(hostileReply(-3, 2));
    DtvAudioInfo info;
    memset(&info, 0x55, sizeof(info));
    IPlayerImpl::asInterface(service)->getAudioInfo(info);
    EXPECT_EQ(info.audLangNum, -3);
    // The untouched fill, four bytes of 0x55, shows that no track was stored, although the
    // negative count itself is kept as it came.
    EXPECT_EQ(info.audInfo[0].audPid, 0x55555555);
}

// A service reporting more than 16 tracks: the stub sends 16 and says 16.
class OverfullAudioService : public FakePlayerImpl {
public:
    void getAudioInfo(DtvAudioInfo& audioInfoOut) override {
        // Only the slots that exist are filled, so the fake stays within its array while claiming
        // 40 tracks.
        for (int i = 0; i < DtvAudioInfo::kMaxTracks; ++i) audioInfoOut.audInfo[i].audPid = 100 + i;
        audioInfoOut.audLangNum = 40;
    }
};

TEST_F(PlayerImplAudioCount, StubSendsAtMostSixteenTracks) {
    const sp<OverfullAudioService> service = new OverfullAudioService();
    Parcel data, reply;
    data.writeInterfaceToken(String16(kPlayerToken));
    EXPECT_EQ(IInterface::asBinder(service)->transact(IPlayerImpl::DTV_GET_AUDIO_INFO, data, &reply), NO_ERROR);
    // Three header words and 16 tracks of 11 words make 179 words, or 716 bytes. Sending 40 tracks
    // would take 443 words.
    EXPECT_EQ(reply.dataSize(), (3u + 16u * 11u) * 4u);
    reply.setDataPosition(0);
    EXPECT_EQ(reply.readInt32(), 16);
}

}  // namespace
