// The callback interface, event by event: what the service's proxy sends
// for each code, and what the client's stub hands the operation of the same
// name. Logged codes print their "Send "/"Receive " line.
#include <string>

#include <gtest/gtest.h>

#include <playerimpl/IPlayerImplClient.h>
#include <playerimpl/IPlayerImplService.h>

#include "PlayerEventCases.h"
#include "PlayerEventRecorder.h"

namespace {

using namespace android;
using namespace playertest;

using ClientRecorder = PlayerEventRecorder<BnPlayerImplClient>;

// Runs its tests once per table row. The parameter is the row's index and not the code: index 51
// is code 52.
class PlayerImplClientWire : public testing::TestWithParam<size_t> {
protected:
    const EventCase& event() const { return eventCases()[GetParam()]; }
    // Expected output for one direction. Code 52 with "Send " gives "Send EVENT_OP_REFRESH_QUERY"
    // and a newline; an unlogged code gives an empty string, so the test then demands silence.
    std::string line(const char* direction) const {
        return event().logged ? std::string(direction) + event().enumerator + "\n" : std::string();
    }
};

TEST_P(PlayerImplClientWire, ProxySendsThePayload) {
    const sp<wire::Recorder> client = new wire::Recorder(String16(kClientToken));
    testing::internal::CaptureStdout();
    event().post(*IPlayerImplClient::asInterface(client));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), line("Send "));
    EXPECT_EQ(client->transactions, 1);
    EXPECT_EQ(client->lastCode, event().code);
    // Zero flags mean an ordinary two-way transaction; a one-way call would carry FLAG_ONEWAY.
    EXPECT_EQ(client->lastFlags, 0u);
    EXPECT_TRUE(client->tokenMatched);
    EXPECT_EQ(client->request, wire::bytesOf(event().payload));
}

TEST_P(PlayerImplClientWire, StubCallsTheOperationOfTheSameName) {
    const sp<ClientRecorder> client = new ClientRecorder();
    Parcel data, reply;
    data.writeInterfaceToken(String16(kClientToken));
    wire::append(data, event().payload);
    testing::internal::CaptureStdout();
    // The stub is local, so transact runs the operation on this thread and the event is already
    // recorded when it returns; no waitFor is needed.
    EXPECT_EQ(IInterface::asBinder(client)->transact(event().code, data, &reply), NO_ERROR);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), line("Receive "));
    const auto events = client->events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].operation, event().operation);
    EXPECT_EQ(events[0].values, event().payload);
    // The stub writes nothing back, not even a status word.
    EXPECT_EQ(reply.dataSize(), 0u);
}

TEST_P(PlayerImplClientWire, StubRefusesAnotherInterface) {
    const sp<ClientRecorder> client = new ClientRecorder();
    Parcel data, reply;
    // This token is the beginning of the client's own, koral.IPlayerImplClient, so a check that
    // compared just the shorter length would wrongly accept it.
    data.writeInterfaceToken(String16("koral.IPlayerImpl"));
    wire::append(data, event().payload);
    testing::internal::CaptureStdout();
    EXPECT_EQ(IInterface::asBinder(client)->transact(event().code, data, &reply), PERMISSION_DENIED);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), line("Receive ")) << "the line comes before the check";
    EXPECT_TRUE(client->events().empty());
}

// The range excludes its end, so 62 rows give the indices 0 to 61.
INSTANTIATE_TEST_SUITE_P(Table, PlayerImplClientWire, testing::Range(size_t(0), eventCases().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             // Test names must be unique and free of spaces and punctuation;
                             // "code" plus the number gives names from code1 to code62.
                             return "code" + std::to_string(eventCases()[info.param].code);
                         });

TEST(PlayerImplClientCodes, TheTableHasEveryCodeOnce) {
    // An assertion that stops the test, so the loop below does not run on a table of the wrong
    // size.
    ASSERT_EQ(eventCases().size(), 62u);
    for (size_t i = 0; i < eventCases().size(); ++i) EXPECT_EQ(eventCases()[i].code, i + 1);
}

TEST(PlayerImplClientCodes, DescriptorsAreTheInterfaceNames) {
    EXPECT_EQ(std::string(String8(IPlayerImplClient::descriptor).c_str()), "koral.IPlayerImplClient");
    EXPECT_EQ(std::string(String8(IPlayerImplService::descriptor).c_str()), "koral.IPlayerImplService");
}

TEST(PlayerImplClientCodes, UnknownCodeIsLoggedAndHandedOn) {
    const sp<ClientRecorder> client = new ClientRecorder();
    // 63 is the first code after the table and is expected in the log as 0000003f; the second
    // value fills all eight hex digits of the format.
    for (const uint32_t code : {63u, 0x12345678u}) {
        Parcel data, reply;
        data.writeInterfaceToken(String16(kClientToken));
        testing::internal::CaptureStdout();
        EXPECT_EQ(IInterface::asBinder(client)->transact(code, data, &reply), UNKNOWN_TRANSACTION);
        const std::string out = testing::internal::GetCapturedStdout();
        char expected[64];
        snprintf(expected, sizeof(expected), "): Receive unknown code(%08x)\n", code);
        // Searching backwards from position 0 can match at the start alone, so this checks the
        // prefix. The part between it and the expected ending is left open.
        EXPECT_EQ(out.rfind("W/IPlayerImplClient(", 0), 0u) << out;
        EXPECT_NE(out.find(expected), std::string::npos) << out;
    }
    EXPECT_TRUE(client->events().empty());
}

// A sender without the record or value sends zeros rather than crash.
TEST(PlayerImplClientCodes, NullAddressSendsZeros) {
    const sp<wire::Recorder> client = new wire::Recorder(String16(kClientToken));
    const sp<IPlayerImplClient> proxy = IPlayerImplClient::asInterface(client);
    proxy->PostEvent_DtvAutoTuning(0, 4);
    // Ten zero words replace the fields and ext2 still follows, so the payload keeps its full
    // length of eleven words.
    EXPECT_EQ(client->request, wire::bytesOf(eventWords({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4})));
    proxy->PostEvent_PvrRecordSize(0, 5);
    EXPECT_EQ(client->request, wire::bytesOf(eventWords({0, 5})));
}

// The service entry: the client travels as a strong binder, the connection comes back as one.
class EntryService : public BnPlayerImplService {
public:
    sp<IPlayerImpl> connect(const sp<IPlayerImplClient>& sampleClient) override {
        got = sampleClient;
        return answer;
    }
    sp<IPlayerImplClient> got;
    sp<IPlayerImpl> answer;
};

TEST(PlayerImplServiceEntry, ConnectCarriesTheClientAndReturnsTheConnection) {
    const sp<EntryService> service = new EntryService();
    const sp<wire::Recorder> connection = new wire::Recorder(String16("koral.IPlayerImpl"));
    service->answer = IPlayerImpl::asInterface(connection);
    const sp<ClientRecorder> client = new ClientRecorder();
    Parcel data, reply;
    data.writeInterfaceToken(String16("koral.IPlayerImplService"));
    data.writeStrongBinder(IInterface::asBinder(client));
    EXPECT_EQ(IInterface::asBinder(service)->transact(IPlayerImplService::CONNECT, data, &reply), NO_ERROR);
    // Compares the binders, which identify the object whatever interface pointer wraps it.
    EXPECT_EQ(IInterface::asBinder(service->got), IInterface::asBinder(client));
    reply.setDataPosition(0);
    // The reply has to carry the binder underneath the IPlayerImpl proxy, the very object the test
    // created.
    EXPECT_EQ(reply.readStrongBinder(), sp<IBinder>(connection));
}

TEST(PlayerImplServiceEntry, NoConnectionIsANullBinderAndAWrongTokenIsRefused) {
    const sp<EntryService> service = new EntryService();
    Parcel data, reply;
    data.writeInterfaceToken(String16("koral.IPlayerImplService"));
    // A null client is accepted, and as answer was left unset the call succeeds and the reply
    // holds a null binder.
    data.writeStrongBinder(nullptr);
    EXPECT_EQ(IInterface::asBinder(service)->transact(IPlayerImplService::CONNECT, data, &reply), NO_ERROR);
    reply.setDataPosition(0);
    EXPECT_EQ(reply.readStrongBinder(), nullptr);
    Parcel wrong, wrongReply;
    wrong.writeInterfaceToken(String16("koral.IPlayerImpl"));
    EXPECT_EQ(IInterface::asBinder(service)->transact(IPlayerImplService::CONNECT, wrong, &wrongReply),
              PERMISSION_DENIED);
    EXPECT_EQ(IInterface::asBinder(service)->transact(2, data, &wrongReply), UNKNOWN_TRANSACTION);
}

}  // namespace
