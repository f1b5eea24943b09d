// What the player facade's process tests share: a private binder world,
// the captured output and the test service in a child process.
#ifndef TESTS_PLAYERIMPL_PLAYERPROCESSFIXTURE_H
#define TESTS_PLAYERIMPL_PLAYERPROCESSFIXTURE_H

#include <signal.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <binder/ProcessState.h>
#include <playerimpl/PlayerImpl.h>

#include "BinderWorld.h"
#include "PlayerEventRecorder.h"
#include "PlayerTestService.h"

namespace koral::test {

using PlayerListener = playertest::PlayerListenerRecorder;

inline int occurrences(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) n++;
    return n;
}

class PlayerProcessTest : public testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<BinderWorld>();
        out = std::make_unique<OutputCapture>();
    }

    void TearDown() override {
        if (HasFailure()) fprintf(stderr, "%s", out->text().c_str());
        for (const pid_t pid : children) {
            kill(pid, SIGKILL);
            waitChild(pid);
        }
        out.reset();
        world.reset();
    }

    pid_t startService() {
        ProcessLatch ready;
        const pid_t pid = forkChild([&] { return servePlayer(&ready); });
        children.push_back(pid);
        EXPECT_EQ('r', ready.wait());
        return pid;
    }

    static void startPool() { android::ProcessState::self()->startThreadPool(); }

    // A control code to the service entry object; the reply's first word.
    static int32_t control(uint32_t code) {
        const android::sp<android::IPlayerImplService> entry = android::PlayerImpl::getPlayerImplService();
        if (entry == nullptr) return -1;
        android::Parcel data, reply;
        android::IInterface::asBinder(entry)->transact(code, data, &reply);
        return reply.readInt32();
    }

    std::unique_ptr<BinderWorld> world;
    std::unique_ptr<OutputCapture> out;
    std::vector<pid_t> children;
};

}  // namespace koral::test

#endif
