// Forwarding reads the facade's connection while disconnect or binderDied
// (as a binder thread would call it) clears it on another thread. Run under
// -DSANITIZE=thread this shows the connection is safe to share.
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "PlayerProcessFixture.h"

using namespace android;
using namespace koral::test;

namespace {

// No output capture here: the service is forked while this process has no
// other thread yet, which a sanitized build needs.
class PlayerImplRace : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.registered);
        ProcessState::self()->startThreadPool();
    }

    // Destroyed in reverse: the service before the world.
    BinderWorld world;
    const wire::ServiceChild service{servePlayer};
};

TEST_F(PlayerImplRace, ClearingTheConnectionWhileOtherThreadsForwardIsSafe) {
    constexpr int kRounds = 100;
    std::mutex currentLock;
    sp<PlayerImpl> current;
    std::atomic<bool> stop{false};
    std::atomic<int> answered{0};
    const sp<PlayerListener> listener = new PlayerListener();

    std::vector<std::thread> users;
    for (int i = 0; i < 3; ++i) {
        users.emplace_back([&] {
            while (!stop) {
                sp<PlayerImpl> facade;
                {
                    std::lock_guard<std::mutex> guard(currentLock);
                    facade = current;
                }
                if (facade == nullptr) continue;
                const int count = facade->getDtvRouteCount();
                EXPECT_TRUE(count == kTestRouteCount || count == -1) << count;
                if (count == kTestRouteCount) ++answered;
                uint32_t level = 0, quality = 0;
                uint8_t lock = 0;
                facade->CH_ThirdApi_getTunerStatus(&level, &quality, &lock);
            }
        });
    }
    for (int round = 0; round < kRounds; ++round) {
        const sp<PlayerImpl> facade = PlayerImpl::connect();
        ASSERT_NE(facade, nullptr);
        facade->setListener(listener);
        {
            std::lock_guard<std::mutex> guard(currentLock);
            current = facade;
        }
        const int target = answered + 1;
        while (answered < target) std::this_thread::yield();
        if (round % 2 == 0) {
            facade->disconnect();
        } else {
            std::thread dier([facade] { facade->binderDied(wp<IBinder>()); });
            facade->disconnect();
            dier.join();
        }
    }
    stop = true;
    for (auto& t : users) t.join();
    EXPECT_LE(listener->events().size(), size_t(kRounds / 2)) << "at most one death per connection";
}

}  // namespace
