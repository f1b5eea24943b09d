// Who may be the context manager: binderd runs servicemanager and admits no
// one else, not even while servicemanager is being started again.
#include <signal.h>
#include <time.h>

#include <chrono>

#include <binder/Binder.h>
#include <binder/IServiceManager.h>
#include <gtest/gtest.h>
#include <utils/Errors.h>

#include "BinderWorld.h"
#include "RawPeer.h"

using namespace android;
using namespace koral::test;

namespace {

constexpr uint64_t kSquatterObject = 0x5000;

// The squatter's claim: the status of the driver's answer.
int32_t claim(RawProcess& squatter) {
    squatter.control.sendHeader(ipc::SET_CONTEXT_MGR, kSquatterObject);
    const ipc::MsgHeader ack = squatter.control.nextHeader();
    EXPECT_EQ(uint32_t(ipc::ACK), ack.type);
    // The status goes back unjudged, so each caller states the answer it expects; only the message
    // type is checked here.
    return ack.status;
}

// Handle 0 is the context manager, so the ping is delivered only while a registry holds that role.
// An error reply or a closed connection counts as away.
bool registryAnswers(RawProcess& peer) {
    peer.thread.sendHeader(ipc::TRANSACTION, 0, 0, IBinder::PING_TRANSACTION);
    return peer.thread.next() == ipc::REPLY_DELIVERED;
}

TEST(ContextManager, OnlyTheSupervisedRegistryMayClaimItEvenWhileItRestarts) {
    BinderWorld world;
    RawProcess squatter(world.socketPath());
    EXPECT_EQ(PERMISSION_DENIED, claim(squatter));

    const pid_t first = world.serviceManagerPid();
    ASSERT_GT(first, 0);
    ASSERT_EQ(0, kill(first, SIGKILL));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int claims = 0;
    // The ping comes first, so a claim is made only after one went unanswered, when the role may
    // be vacant. A refusal then cannot be put down to the role being taken.
    while (!registryAnswers(squatter)) {
        ASSERT_LT(std::chrono::steady_clock::now(), until) << "servicemanager was not started again";
        EXPECT_EQ(PERMISSION_DENIED, claim(squatter));
        claims++;
        const timespec pause{0, 5 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    EXPECT_GT(claims, 0) << "the squatter never tried while the registry was away";
    // A different pid shows that the answered ping came from a new process, not from the one
    // killed.
    EXPECT_NE(first, world.serviceManagerPid());

    // A process of its own uses the new registry: exit code 1 means that adding failed, 2 that the
    // lookup gave back another object.
    const int rc = waitChild(forkChild([] {
        const sp<IBinder> service = new BBinder();
        if (defaultServiceManager()->addService(String16("after.restart"), service) != NO_ERROR) return 1;
        return defaultServiceManager()->checkService(String16("after.restart")) == service ? 0 : 2;
    }));
    EXPECT_EQ(0, rc);
}

}  // namespace
