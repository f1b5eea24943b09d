// The driver and the runtime processes survive peers that misbehave: garbage,
// truncated and oversized messages, unknown handles, and disconnects at any point.
#include <signal.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>

#include <binder/IServiceManager.h>
#include <binder/Parcel.h>
#include <gtest/gtest.h>

#include "BinderWorld.h"
#include "Protocol.h"
#include "RawPeer.h"
#include "Socket.h"
#include "TestService.h"

using namespace android;
using namespace koral::test;

namespace {

class DriverFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<BinderWorld>();
        child = startTestService("fault.svc");
        ASSERT_GT(child, 0);
    }
    void TearDown() override {
        kill(child, SIGKILL);
        waitChild(child);
        world.reset();
    }
    // A client process of its own still gets its answers: nothing was blocked or broken.
    void expectSystemWorks() {
        const int rc = waitChild(forkChild([] {
            const sp<IBinder> svc = defaultServiceManager()->checkService(String16("fault.svc"));
            Parcel data, reply;
            data.writeInt32(20);
            data.writeInt32(22);
            if (svc == nullptr || svc->transact(TestService::ADD, data, &reply) != NO_ERROR) return 1;
            return reply.readInt32() == 42 ? 0 : 2;
        }));
        EXPECT_EQ(0, rc);
        EXPECT_EQ(0, kill(world->driverPid(), 0)) << "the driver must still run";
    }

    std::unique_ptr<BinderWorld> world;
    pid_t child = -1;
};

TEST_F(DriverFaultTest, MisbehavingPeersAreDroppedAndOthersCarryOn) {
    const struct {
        const char* name;
        std::function<void(RawPeer&)> misbehave;
    } cases[] = {
        {"garbage", [](RawPeer& p) { p.sendBytes("\x01\x02\x03garbage", 10); }},
        {"truncated header", [](RawPeer& p) { p.sendBytes("\x01\x00", 2); }},
        {"sizes that lie",
         [](RawPeer& p) {
             ipc::MsgHeader h{};
             h.type = ipc::HELLO_PROCESS;
             h.target = ipc::kProtocolVersion;
             h.dataSize = 1000;
             p.sendBytes(&h, sizeof h);
         }},
        {"oversized", [](RawPeer& p) {
             std::vector<uint8_t> big(ipc::kMaxMessage + 4096, 0xab);
             p.sendBytes(big.data(), big.size());
         }},
        {"greeting then gone", [](RawPeer& p) { p.sendHeader(ipc::HELLO_PROCESS, ipc::kProtocolVersion); }},
        {"connect then gone", [](RawPeer&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            RawPeer peer(world->socketPath());
            ASSERT_GE(peer.fd(), 0);
            c.misbehave(peer);
        }
        expectSystemWorks();
    }
}

TEST_F(DriverFaultTest, UnknownHandleAndOversizedCallGetAnErrorReply) {
    RawProcess raw(world->socketPath());
    RawPeer& thread = raw.thread;
    thread.sendHeader(ipc::TRANSACTION, 12345);
    EXPECT_EQ(uint32_t(ipc::FAILED_REPLY), thread.next());

    ipc::MsgHeader h{};
    h.type = ipc::TRANSACTION;
    std::vector<uint8_t> big(ipc::kMaxMessage + 64, 0);
    h.dataSize = static_cast<uint32_t>(big.size() - sizeof h);
    memcpy(big.data(), &h, sizeof h);
    thread.sendBytes(big.data(), big.size());
    EXPECT_EQ(uint32_t(ipc::FAILED_REPLY), thread.next());
    expectSystemWorks();
}

TEST_F(DriverFaultTest, CallerThatLeavesMidCallDoesNotDisturbTheService) {
    {
        RawProcess raw(world->socketPath());
        // A call to the registry, left before its reply comes.
        raw.thread.sendHeader(ipc::TRANSACTION, 0, 0, IServiceManager::LIST_SERVICES_TRANSACTION);
    }
    expectSystemWorks();
}

// A socket opened before its process greeted (one a child may inherit when the
// process dies, under a pid a service may get next) joins no process without
// the token the driver gave that process.
TEST_F(DriverFaultTest, ThreadConnectionWithoutItsProcesssTokenIsRefused) {
    RawPeer early(world->socketPath());
    RawProcess raw(world->socketPath());
    const struct {
        const char* name;
        uint64_t token;
    } cases[] = {{"no token", 0}, {"a guessed token", raw.token ^ 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawPeer thread(world->socketPath());
        thread.sendHeader(ipc::HELLO_THREAD, ipc::kProtocolVersion, 0, 0, c.token);
        EXPECT_EQ(0u, thread.next()) << "the driver must close it";
    }
    early.sendHeader(ipc::HELLO_THREAD, ipc::kProtocolVersion);
    EXPECT_EQ(0u, early.next());

    // A forked child knows the token but is another process.
    const int rc = waitChild(forkChild([&] {
        RawPeer thread(world->socketPath());
        thread.sendHeader(ipc::HELLO_THREAD, ipc::kProtocolVersion, 0, 0, raw.token);
        return thread.next() == 0 ? 0 : 1;
    }));
    EXPECT_EQ(0, rc);
    expectSystemWorks();
}

TEST_F(DriverFaultTest, ParcelBeyondTheLimitIsRefusedBeforeItIsSent) {
    const sp<IBinder> svc = defaultServiceManager()->checkService(String16("fault.svc"));
    ASSERT_NE(nullptr, svc);
    std::vector<uint8_t> block(ipc::kMaxPayload + 1, 1);
    Parcel data, reply;
    data.write(block.data(), block.size());
    EXPECT_EQ(FAILED_TRANSACTION, svc->transact(TestService::ADD, data, &reply));
    EXPECT_EQ(0u, reply.dataSize());

    // At the limit it still goes through.
    Parcel fits;
    std::vector<uint8_t> most(ipc::kMaxPayload - 8, 0);
    fits.writeInt32(1);
    fits.writeInt32(2);
    fits.write(most.data(), most.size());
    EXPECT_EQ(NO_ERROR, svc->transact(TestService::ADD, fits, &reply));
    EXPECT_EQ(3, reply.readInt32());
}

}  // namespace
