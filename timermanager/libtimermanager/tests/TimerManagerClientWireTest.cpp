// ITimerManagerClient and ITimerManagerService on the wire: what the
// callback proxy sends for each event of the table, and that the facade as
// callback stub hands each event to the listener slot of the same name;
// unknown codes; the service entry's connect.
#include <string>

#include <gtest/gtest.h>

#include <timermanager/ITimerManagerService.h>
#include <timermanager/TimerManager.h>

#include "ClientCases.h"
#include "FakeTimerManager.h"
#include "RecordingListener.h"

namespace {

using namespace android;
using namespace timercases;

// Written out instead of taken from the descriptor constants, so a changed descriptor fails here
// rather than agreeing with itself.
const String16 kClientToken("koral.ITimerManagerClient");
const String16 kServiceToken("koral.ITimerManagerService");

// The parameter is an index into clientCases(). GoogleTest builds a new fixture for each test
// instance, so no listener or event carries over from one row to the next.
class TimerManagerClientWire : public testing::TestWithParam<size_t> {
protected:
    const ClientCase& event() const { return clientCases()[GetParam()]; }

    sp<TimerManager> facade = new TimerManager();
    sp<RecordingListener> listener = new RecordingListener();
};

TEST_P(TimerManagerClientWire, ProxySendsTheThreeValues) {
    const sp<wire::Recorder> client = new wire::Recorder(kClientToken);
    // The recorder is not a local ITimerManagerClient, so asInterface() yields a proxy and the
    // call has to pass through a parcel.
    event().send(*ITimerManagerClient::asInterface(client));
    EXPECT_EQ(client->transactions, 1);
    EXPECT_EQ(client->lastCode, event().code);
    EXPECT_EQ(client->lastFlags, 0u) << "no event is one-way";
    EXPECT_TRUE(client->tokenMatched);
    EXPECT_EQ(client->request, wire::bytesOf(event().payload));
}

TEST_P(TimerManagerClientWire, FacadeHandsTheEventToTheListenerSlotOfTheSameName) {
    facade->setListener(listener);
    Parcel data, reply;
    // Builds the request by hand, token first, so the stub is tested without relying on the
    // proxy's encoding.
    data.writeInterfaceToken(kClientToken);
    wire::append(data, event().payload);
    testing::internal::CaptureStdout();
    EXPECT_EQ(IInterface::asBinder(facade)->transact(event().code, data, &reply), NO_ERROR);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "events are not traced";
    const std::vector<Event> events = listener->events();
    // Stops the test on a wrong count, since events[0] below needs an element.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].slot, event().slot);
    EXPECT_EQ(events[0].args, event().payload);
    EXPECT_EQ(reply.dataSize(), 0u);
}

TEST_P(TimerManagerClientWire, FacadeRefusesAnotherInterfaceWithoutCallingTheListener) {
    facade->setListener(listener);
    Parcel data, reply;
    // A valid name, but of the service interface: only the token differs from the accepted request
    // above.
    data.writeInterfaceToken(String16("koral.ITimerManager"));
    wire::append(data, event().payload);
    EXPECT_EQ(IInterface::asBinder(facade)->transact(event().code, data, &reply), PERMISSION_DENIED);
    EXPECT_TRUE(listener->events().empty());
}

// Range() excludes its end, so the 14 rows give indexes 0 to 13. Test names use the code, which is
// index plus one: index 12 runs as code13.
INSTANTIATE_TEST_SUITE_P(Table, TimerManagerClientWire, testing::Range(size_t(0), clientCases().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             return "code" + std::to_string(clientCases()[info.param].code);
                         });

TEST(TimerManagerClientUnknown, UnknownCodesAreLoggedInEightHexDigitsAndReachNoListener) {
    // 15 is the first code after the table and 0 the one before it; the large values fill all
    // eight digits, while 15 shows the padding, 0000000f.
    const struct {
        uint32_t code;
        const char* digits;
    } unknown[] = {{15, "0000000f"}, {0, "00000000"}, {0x12345678, "12345678"}, {0xFFFFFFFF, "ffffffff"}};
    const sp<TimerManager> facade = new TimerManager();
    const sp<RecordingListener> listener = new RecordingListener();
    facade->setListener(listener);
    for (const auto& u : unknown) {
        Parcel data, reply;
        data.writeInterfaceToken(kClientToken);
        // A well-formed payload, so the code is the one thing wrong with the transaction.
        wire::append(data, {wire::W(1), wire::W(2), wire::W(3)});
        testing::internal::CaptureStdout();
        EXPECT_EQ(IInterface::asBinder(facade)->transact(u.code, data, &reply), UNKNOWN_TRANSACTION);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  wire::logLine('W', "ITimerManagerClient", (std::string("Receive unknown code(") + u.digits + ")").c_str()));
    }
    EXPECT_TRUE(listener->events().empty());
}

TEST(TimerManagerClientEvents, EventWithoutListenerIsDropped) {
    const sp<TimerManager> facade = new TimerManager();
    const sp<RecordingListener> listener = new RecordingListener();
    facade->setListener(listener);
    // A null listener takes the place of the first one, which must then hear nothing.
    facade->setListener(nullptr);
    // Row 12 is code 13, PostEvent_Power(1, 2, 3), called directly on the facade.
    clientCases()[12].send(*facade);
    EXPECT_TRUE(listener->events().empty());
}

TEST(TimerManagerClientEvents, DeathOfTheConnectionRaisesTheDeathSlotWithZeros) {
    const sp<TimerManager> facade = new TimerManager();
    const sp<RecordingListener> listener = new RecordingListener();
    facade->setListener(listener);
    // Called by hand with an empty weak pointer, so no process has to die and the facade cannot
    // rely on the binder it is given.
    facade->binderDied(wp<IBinder>());
    const std::vector<Event> events = listener->events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].slot, kDeathSlot);
    EXPECT_EQ(events[0].args, (wire::Items{wire::W(0), wire::W(0), wire::W(0)}));
}

// Hands every transaction to the entry after noting the token, so the
// entry is reached through its proxy and stub, not as a local object.
class Forwarder : public BBinder {
public:
    explicit Forwarder(const sp<IBinder>& target) : mTarget(target) {}
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) override {
        lastCode = code;
        tokenMatched = data.enforceInterface(kServiceToken);
        // The token check moved the read position past the token; the target does its own check
        // and has to start at the beginning.
        data.setDataPosition(0);
        return mTarget->transact(code, data, reply, flags);
    }
    uint32_t lastCode = 0;
    bool tokenMatched = false;

private:
    const sp<IBinder> mTarget;
};

class FakeEntry : public BnTimerManagerService {
public:
    // Counts the call and keeps the client, then returns whatever connection the test set; that is
    // null until then.
    sp<ITimerManager> connect(const sp<ITimerManagerClient>& client) override {
        ++connects;
        lastClient = client;
        return connection;
    }
    int connects = 0;
    sp<ITimerManagerClient> lastClient;
    sp<ITimerManager> connection;
};

TEST(TimerManagerServiceWire, ConnectSendsTheClientAndReadsTheConnection) {
    const sp<FakeEntry> entry = new FakeEntry();
    entry->connection = new FakeTimerManager();
    const sp<Forwarder> forwarder = new Forwarder(entry);
    const sp<TimerManager> client = new TimerManager();
    // Forwarder is a plain BBinder with no local interface, so this goes through proxy and stub
    // even though the entry lives in the same process.
    const sp<ITimerManager> connection = ITimerManagerService::asInterface(forwarder)->connect(client);
    EXPECT_EQ(forwarder->lastCode, 1u);
    EXPECT_TRUE(forwarder->tokenMatched);
    EXPECT_EQ(entry->connects, 1);
    // Compares binders rather than interface pointers: the binder is the identity that travels in
    // the parcel.
    EXPECT_EQ(IInterface::asBinder(entry->lastClient), IInterface::asBinder(client));
    EXPECT_EQ(IInterface::asBinder(connection), IInterface::asBinder(entry->connection));
}

TEST(TimerManagerServiceWire, EntryRefusesAnotherInterfaceAndPassesOtherCodesOn) {
    const sp<FakeEntry> entry = new FakeEntry();
    Parcel data, reply;
    data.writeInterfaceToken(String16("koral.ITimerManager"));
    EXPECT_EQ(IInterface::asBinder(entry)->transact(1, data, &reply), PERMISSION_DENIED);
    // Needs its own parcel, as data already begins with the wrong token.
    Parcel other;
    other.writeInterfaceToken(kServiceToken);
    EXPECT_EQ(IInterface::asBinder(entry)->transact(2, other, &reply), UNKNOWN_TRANSACTION);
    EXPECT_EQ(entry->connects, 0);
}

TEST(TimerManagerNames, DescriptorsAreTheSystemsNames) {
    EXPECT_EQ(String8(ITimerManagerClient::descriptor), String8("koral.ITimerManagerClient"));
    EXPECT_EQ(String8(ITimerManagerService::descriptor), String8("koral.ITimerManagerService"));
    const sp<TimerManager> facade = new TimerManager();
    // The facade is itself a callback stub, so it reports the client's descriptor, not the
    // service's.
    EXPECT_EQ(String8(facade->getInterfaceDescriptor()), String8("koral.ITimerManagerClient"));
}

}  // namespace
