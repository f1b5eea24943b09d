// The callback and service entry interfaces on the wire, and the facade in
// one process: events reaching the listener, and every request's default
// and printed line when the facade has no connection.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <channelmanager/ChannelManager.h>

#include "FakeChannelManager.h"
#include <wire/ProcessTesting.h>
#include <wire/Wire.h>

namespace {

using namespace android;
using wire::Items;
using wire::W;
using wire::logLine;

// Written out rather than taken from the descriptors, so that a changed interface name fails here
// instead of passing on both sides.
const String16 kClientToken("koral.IChannelManagerClient");
const String16 kServiceToken("koral.IChannelManagerService");

// Keeps what the facade forwards, in order of arrival: first is 0 for a service death and 1 for a
// template event, second the three values.
class RecordingListener : public ChannelManagerListener {
public:
    std::vector<std::pair<int, Items>> events;
    void PostEvent_QvServiceDeadth(int32_t a, int32_t b, int32_t c) override { events.push_back({0, {W(a), W(b), W(c)}}); }
    void PostEvent_Template(int32_t a, int32_t b, int32_t c) override { events.push_back({1, {W(a), W(b), W(c)}}); }
};

// Plays the remote sender: token first, then the payload, sent straight to the client's binder.
// The status is returned and the text printed meanwhile goes to printed; each delivery also checks
// that the reply stays empty.
status_t deliver(const sp<IBinder>& client, uint32_t code, const String16& token, const Items& payload,
                 std::string* printed) {
    Parcel data, reply;
    data.writeInterfaceToken(token);
    wire::append(data, payload);
    // Capturing starts once the request is built and ends before the check below, so printed holds
    // what transact itself wrote.
    testing::internal::CaptureStdout();
    const status_t status = client->transact(code, data, &reply);
    *printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(reply.dataSize(), 0u) << "events have no reply";
    return status;
}

TEST(ChannelManagerClientWire, ProxySendsTheEventAfterItsTraceLine) {
    const sp<wire::Recorder> client = new wire::Recorder(kClientToken);
    // The recorder is a bare binder and not a local client, so asInterface returns the proxy under
    // test.
    const sp<IChannelManagerClient> proxy = IChannelManagerClient::asInterface(client);
    testing::internal::CaptureStdout();
    proxy->PostEvent_Template(5, -1, 7);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Send EVENT_NOTIFY_TEMPLATE\n");
    // The number is written out because it is part of the wire format, on which both processes
    // have to agree.
    EXPECT_EQ(client->lastCode, 1u);
    // No one-way flag, so the sender waits until the event was handled.
    EXPECT_EQ(client->lastFlags, 0u);
    EXPECT_TRUE(client->tokenMatched);
    EXPECT_EQ(client->request, wire::bytesOf({W(5), W(-1), W(7)}));
}

// The facade is itself the client binder, so the event can be delivered with no service and no
// connection.
TEST(ChannelManagerClientWire, EventReachesTheListenerWithItsValues) {
    const sp<ChannelManager> facade = new ChannelManager();
    const sp<RecordingListener> listener = new RecordingListener();
    facade->setListener(listener);
    std::string printed;
    EXPECT_EQ(deliver(facade, 1, kClientToken, {W(5), W(-1), W(7)}, &printed), NO_ERROR);
    EXPECT_EQ(printed, "Receive EVENT_NOTIFY_TEMPLATE\n");
    ASSERT_EQ(listener->events.size(), 1u);
    EXPECT_EQ(listener->events[0].first, 1);
    EXPECT_EQ(listener->events[0].second, (Items{W(5), W(-1), W(7)}));
}

// The code picks the case, and the line is printed before the token is checked. A wrong token thus
// leaves the line, but ends in PERMISSION_DENIED before the listener is called.
TEST(ChannelManagerClientWire, TraceLineComesBeforeTheTokenIsRefused) {
    const sp<ChannelManager> facade = new ChannelManager();
    const sp<RecordingListener> listener = new RecordingListener();
    facade->setListener(listener);
    std::string printed;
    EXPECT_EQ(deliver(facade, 1, String16("koral.IChannelManager"), {W(5), W(-1), W(7)}, &printed),
              PERMISSION_DENIED);
    EXPECT_EQ(printed, "Receive EVENT_NOTIFY_TEMPLATE\n");
    EXPECT_TRUE(listener->events.empty());
}

TEST(ChannelManagerClientWire, UnknownCodesAreLoggedAndReachNoListener) {
    const sp<ChannelManager> facade = new ChannelManager();
    const sp<RecordingListener> listener = new RecordingListener();
    facade->setListener(listener);
    // Codes 0 and 2 lie on either side of the one known code; 0x1F shows the padding to eight
    // lower-case digits and 0xABCDEF01 fills all eight.
    const struct {
        uint32_t code;
        const char* text;
    } unknown[] = {
        {0, "Receive unknown code(00000000)"},
        {2, "Receive unknown code(00000002)"},
        {0x1F, "Receive unknown code(0000001f)"},
        {0xABCDEF01, "Receive unknown code(abcdef01)"},
    };
    for (const auto& u : unknown) {
        std::string printed;
        // Token and payload are right, so the code alone is what gets refused.
        EXPECT_EQ(deliver(facade, u.code, kClientToken, {W(5), W(-1), W(7)}, &printed), UNKNOWN_TRANSACTION);
        EXPECT_EQ(printed, logLine('W', "IChannelManagerClient", u.text)) << u.code;
    }
    EXPECT_TRUE(listener->events.empty());
}

TEST(ChannelManagerClientWire, EventWithoutAListenerIsDropped) {
    const sp<ChannelManager> facade = new ChannelManager();
    std::string printed;
    EXPECT_EQ(deliver(facade, 1, kClientToken, {W(1), W(2), W(3)}, &printed), NO_ERROR);
    // Called directly, as no transaction carries it; with no listener it has to return without
    // effect.
    facade->PostEvent_QvServiceDeadth(0, 0, 0);
}

// Hands each transaction to the stub behind it, after checking its token
// against the interface name.
class Relay : public BBinder {
public:
    Relay(const String16& token, const sp<IBinder>& target) : mToken(token), mTarget(target) {}
    bool tokenMatched = false;

    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) override {
        tokenMatched = data.enforceInterface(mToken);
        // Checking the token moved the read position past it, and the stub has to read the token
        // again, hence the step back to the start.
        data.setDataPosition(0);
        return mTarget->transact(code, data, reply, flags);
    }

private:
    const String16 mToken;
    const sp<IBinder> mTarget;
};

// A service entry that remembers the client it was given and returns the connection the test has
// set, or null by default.
class FakeEntry : public BnChannelManagerService {
public:
    sp<IChannelManagerClient> client;
    sp<IChannelManager> connection;
    sp<IChannelManager> connect(const sp<IChannelManagerClient>& channelManagerClient) override {
        client = channelManagerClient;
        return connection;
    }
};

TEST(ChannelManagerServiceWire, ConnectCarriesTheClientAndReturnsTheConnection) {
    const sp<FakeEntry> entry = new FakeEntry();
    entry->connection = new FakeChannelManager();
    // Given the entry itself, asInterface would return that local object and nothing would be
    // marshalled; the relay is no local interface, so a proxy is made.
    const sp<Relay> relay = new Relay(kServiceToken, entry);
    const sp<IChannelManagerService> proxy = IChannelManagerService::asInterface(relay);
    const sp<ChannelManager> facade = new ChannelManager();
    const sp<IChannelManager> got = proxy->connect(facade);
    EXPECT_TRUE(relay->tokenMatched);
    // Compared as binders: within one process a parcel gives back the same object, so equal
    // pointers show that client and connection went through in their places.
    EXPECT_EQ(IInterface::asBinder(entry->client), IInterface::asBinder(facade));
    EXPECT_EQ(IInterface::asBinder(got), IInterface::asBinder(entry->connection));
}

TEST(ChannelManagerServiceWire, ConnectWithoutAConnectionReturnsNone) {
    const sp<FakeEntry> entry = new FakeEntry();
    const sp<IChannelManagerService> proxy = IChannelManagerService::asInterface(new Relay(kServiceToken, entry));
    // A null connection has to cross the wire as null, because the facade's connect() tests for
    // exactly that.
    EXPECT_EQ(proxy->connect(new ChannelManager()), nullptr);
}

TEST(ChannelManagerServiceWire, StubRefusesAnotherInterfaceAndUnknownCodes) {
    const sp<FakeEntry> entry = new FakeEntry();
    Parcel data, reply;
    data.writeInterfaceToken(kClientToken);
    // Code 1 is right here and the token is wrong; below, the token is right and the code is
    // unknown.
    EXPECT_EQ(IInterface::asBinder(entry)->transact(1, data, &reply), PERMISSION_DENIED);
    Parcel other;
    other.writeInterfaceToken(kServiceToken);
    EXPECT_EQ(IInterface::asBinder(entry)->transact(2, other, &reply), UNKNOWN_TRANSACTION);
    EXPECT_EQ(entry->client, nullptr);
}

TEST(ChannelManagerDescriptors, AreTheInterfaceNames) {
    EXPECT_STREQ(String8(IChannelManagerClient::descriptor).c_str(), "koral.IChannelManagerClient");
    EXPECT_STREQ(String8(IChannelManagerService::descriptor).c_str(), "koral.IChannelManagerService");
    EXPECT_STREQ(String8(IInterface::asBinder(new ChannelManager())->getInterfaceDescriptor()).c_str(),
                 "koral.IChannelManagerClient");
}

// A facade that never connected: each request's default and what it prints.
struct DefaultCase {
    const char* name;
    std::function<void(ChannelManager&)> call;
    // The exact output, line end included; an empty string means that nothing may be printed.
    const char* printed;
};

// Ends in a newline, unlike the library's constant of this name, because puts adds one.
const char kNoConnection[] = "get mChannelManager Error\n";

const std::vector<DefaultCase>& defaults() {
    // Built on first use and then kept, so references to rows stay valid and the table is there
    // whenever gtest asks for its size or names.
    static const std::vector<DefaultCase> table = {
        {"addProgramToFavorite", [](ChannelManager& m) { m.addProgramToFavorite(1, 2, 3, 4); }, ""},
        {"deleteProgramFromFavorite", [](ChannelManager& m) { m.deleteProgramFromFavorite(1, 2, 3, 4); }, ""},
        {"getProgramName",
         [](ChannelManager& m) {
             // A filled string shows that the request leaves it alone; an empty one could not tell
             // that from being cleared.
             String8 name("kept");
             m.getProgramName(1, 2, 3, name);
             EXPECT_STREQ(name.c_str(), "kept");
         },
         ""},
        {"moveProgram", [](ChannelManager& m) { m.moveProgram(1, 2); }, ""},
        {"programDown", [](ChannelManager& m) { m.programDown(0); }, ""},
        {"programUp", [](ChannelManager& m) { m.programUp(0); }, ""},
        {"returnToPreviousProgram", [](ChannelManager& m) { m.returnToPreviousProgram(); }, ""},
        {"selectProgramByNumber", [](ChannelManager& m) { m.selectProgram(1, int8_t(2), int16_t(3)); }, ""},
        {"setProgramAttribute", [](ChannelManager& m) { m.setProgramAttribute(1, 2, 3, 4, true); }, ""},
        {"setProgramNameByNumber", [](ChannelManager& m) { m.setProgramName(1, int16_t(2), 3, String8("x")); }, ""},
        {"switchPrograms", [](ChannelManager& m) { m.switchPrograms(1, 2); }, ""},
        {"setDebugMode", [](ChannelManager& m) { m.setDebugMode(true); }, ""},
        {"changeToFirstService", [](ChannelManager& m) { EXPECT_FALSE(m.changeToFirstService(0, 1)); }, ""},
        {"genMixProgList", [](ChannelManager& m) { EXPECT_FALSE(m.genMixProgList(true)); }, ""},
        {"getProgramAttribute", [](ChannelManager& m) { EXPECT_FALSE(m.getProgramAttribute(1, 2, 3, 4)); }, ""},
        {"UpdateSscPara", [](ChannelManager& m) { EXPECT_FALSE(m.UpdateSscPara()); }, ""},
        {"getCurrChannelNumber", [](ChannelManager& m) { EXPECT_EQ(m.getCurrChannelNumber(), 0); }, ""},
        {"getProgramCount", [](ChannelManager& m) { EXPECT_EQ(m.getProgramCount(2), 0); }, ""},
        {"getProgramInfoByQuery",
         [](ChannelManager& m) {
             ProgramInfoQueryCriteria query = {};
             ProgramInfo info = {};
             info.number = 77;
             info.serviceName = "kept";
             m.getProgramInfo(query, 0, &info);
             EXPECT_EQ(info.number, 77);
             EXPECT_STREQ(info.serviceName.c_str(), "kept");
         },
         "getProgramInfo Error\n"},
        {"selectProgramByMajorMinor",
         [](ChannelManager& m) { EXPECT_FALSE(m.selectProgram(uint16_t(1), uint16_t(2))); }, kNoConnection},
        {"changeDtvToManualFirstService", [](ChannelManager& m) { EXPECT_FALSE(m.changeDtvToManualFirstService(5)); },
         kNoConnection},
        {"deleteAllMainList", [](ChannelManager& m) { EXPECT_FALSE(m.deleteAllMainList()); }, kNoConnection},
        {"deleteDtvMainList", [](ChannelManager& m) { EXPECT_FALSE(m.deleteDtvMainList()); }, kNoConnection},
        {"deleteAtvMainList", [](ChannelManager& m) { EXPECT_FALSE(m.deleteAtvMainList()); }, kNoConnection},
        {"deleteChannelInformationByRf", [](ChannelManager& m) { EXPECT_FALSE(m.deleteChannelInformationByRf(5)); },
         kNoConnection},
        {"changeProgramList", [](ChannelManager& m) { EXPECT_FALSE(m.changeProgramList()); }, kNoConnection},
        {"setProgramNameByMajorMinor",
         [](ChannelManager& m) { m.setProgramName(uint16_t(1), uint16_t(2), String8("x")); }, kNoConnection},
        {"getProgramInfoByIndex",
         [](ChannelManager& m) {
             ProgramInfo info = {};
             info.progId = 9;
             m.getProgramInfo(3, &info);
             EXPECT_EQ(info.progId, 9);
         },
         kNoConnection},
        {"getCurrentProgramInfo",
         [](ChannelManager& m) {
             ProgramInfo info = {};
             info.screenMuteStatus = 4;
             m.getCurrentProgramInfo(&info);
             EXPECT_EQ(info.screenMuteStatus, 4);
         },
         kNoConnection},
        {"getCurrentChannelInformation",
         [](ChannelManager& m) {
             // The five values fill the record in member order, so the 5 checked below is m_u32ID,
             // the last one.
             ChannelInfo info = {1, 2, 3, 4, 5};
             m.getCurrentChannelInformation(&info);
             EXPECT_EQ(info.m_u32ID, 5);
         },
         kNoConnection},
        {"getProgramInfoById",
         [](ChannelManager& m) {
             Parcel request, reply;
             EXPECT_EQ(m.getProgramInfoById(request, &reply), -1);
             EXPECT_EQ(reply.dataSize(), 0u);
         },
         "get getProgramInfoById Error\n"},
        {"getNvodReferenceServicesCount", [](ChannelManager& m) { EXPECT_EQ(m.getNvodReferenceServicesCount(), 0); },
         "Not Implement\n"},
        {"getNvodReferenceServicesInfo",
         [](ChannelManager& m) {
             GetServiceInfos infos = {};
             // Entry 3 lies within the 8 asked for, so a request that filled the list would change
             // the 12.
             infos.info[3].progId = 12;
             m.getNvodReferenceServicesInfo(8, infos);
             EXPECT_EQ(infos.info[3].progId, 12);
         },
         "Not Implement\n"},
    };
    return table;
}

// The parameter is a row's index and not the row, so gtest handles plain numbers and the naming
// function can look the row up.
class ChannelManagerDefaults : public testing::TestWithParam<size_t> {};

TEST_P(ChannelManagerDefaults, WithoutAConnectionTheDefaultAndItsLine) {
    const DefaultCase& c = defaults()[GetParam()];
    const sp<ChannelManager> facade = new ChannelManager();
    // The facade is made before the capture starts, so c.printed has to account for the request
    // alone.
    testing::internal::CaptureStdout();
    c.call(*facade);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
}

// Range leaves its end out, so the indexes run from 0 to size minus 1. A row's name becomes part
// of a test's name, so names must be unique and made of letters, digits or underscores; hence
// endings such as ByNumber and ByMajorMinor for overloads.
INSTANTIATE_TEST_SUITE_P(Table, ChannelManagerDefaults, testing::Range(size_t(0), defaults().size()),
                         [](const testing::TestParamInfo<size_t>& info) { return defaults()[info.param].name; });

TEST(ChannelManagerFacade, DisconnectWithoutAConnectionDoesNothing) {
    const sp<ChannelManager> facade = new ChannelManager();
    testing::internal::CaptureStdout();
    facade->disconnect();
    // The second call takes the same early return, since nothing was ever stored to close.
    facade->disconnect();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(facade->setListener(nullptr), NO_ERROR);
}

}  // namespace
