// Who binderd lets in: its own user and the users it was told of, however
// the socket's directory is set.
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace
