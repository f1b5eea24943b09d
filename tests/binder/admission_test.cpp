// Who binderd lets in: its own user and the users it was told of, however
// the socket's directory is set.
#include <errno.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BinderWorld.h"
#include "RawPeer.h"

using namespace android;
using namespace koral::test;

namespace {

constexpr uid_t kOtherUid = 65534;

// In a child running as kOtherUid: 0 when the driver greets it, 1 when it closes the connection.
int greetAsOtherUser(const BinderWorld& world) {
    return waitChild(forkChild([&] {
        if (setresgid(kOtherUid, kOtherUid, kOtherUid) != 0 || setresuid(kOtherUid, kOtherUid, kOtherUid) != 0) {
            return 10;
        }
        RawPeer peer(world.socketPath());
        if (peer.fd() < 0) return 11;
        peer.sendHeader(ipc::HELLO_PROCESS, ipc::kProtocolVersion);
        return peer.next() == ipc::ACK ? 0 : 1;
    }));
}

TEST(Admission, OtherUsersAreRefusedUnlessAllowed) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    const struct {
        const char* name;
        std::vector<std::string> options;
        int expected;
    } cases[] = {
        {"not allowed", {}, 1},
        {"allowed by option", {"--allow-uid", std::to_string(kOtherUid)}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BinderWorld world(BinderWorld::Start::DriverAndRegistry, c.options);
        // The directory opened to everyone: the driver's own check is all that is left.
        ASSERT_EQ(0, chmod(world.dir().c_str(), 0755));
        ASSERT_EQ(0, chmod(world.socketPath().c_str(), 0777));
        EXPECT_EQ(c.expected, greetAsOtherUser(world));
    }
}

// With its descriptors used up, binderd refuses a newcomer at once (the
// connection ends) instead of leaving it to time out, and takes newcomers
// again once some are given back.
TEST(Admission, NewcomersAreRefusedWhileDescriptorsRunOut) {
    BinderWorld world(BinderWorld::Start::DriverOnly);
    const rlimit few{32, 32};
    ASSERT_EQ(0, prlimit(world.driverPid(), RLIMIT_NOFILE, &few, nullptr));
    std::vector<std::unique_ptr<RawPeer>> peers;
    bool refused = false;
    for (int i = 0; i < 40 && !refused; i++) {
        peers.push_back(std::make_unique<RawPeer>(world.socketPath()));
        // A send may already find the connection closed.
        peers.back()->sendWithData(ipc::makeHeader(ipc::HELLO_PROCESS, ipc::kProtocolVersion), 0);
        if (peers.back()->next() == ipc::ACK) continue;
        refused = true;
        EXPECT_NE(-EAGAIN, peers.back()->lastReceive()) << "the newcomer must be closed, not left to time out";
    }
    EXPECT_TRUE(refused);
    peers.clear();

    // The driver sees the closes in its own time: a newcomer before that is refused at once, and tries again.
    bool admitted = false;
    for (int attempt = 0; attempt < 1000 && !admitted; attempt++) {
        RawPeer again(world.socketPath());
        again.sendWithData(ipc::makeHeader(ipc::HELLO_PROCESS, ipc::kProtocolVersion), 0);
        admitted = again.next() == ipc::ACK;
    }
    EXPECT_TRUE(admitted);
}

}  // namespace
