// The class-wide references of TvManager are replaced while other threads
// read them: binderDied (as a binder thread would call it), connect and
// disconnect against static and instance requests. Run under
// -DSANITIZE=thread this shows the references are safe to share.
#include <atomic>
#include <thread>
#include <vector>

#include "TvProcessFixture.h"

using namespace android;
using namespace koral::test;

namespace {

using TvManagerStatics = wire::ServiceRaceTest<serveTvManager>;

TEST_F(TvManagerStatics, ReplacingTheConnectionWhileOtherThreadsUseItIsSafe) {
    constexpr int kRounds = 150;
    std::atomic<bool> stop{false};
    std::atomic<int> answered{0};
    std::vector<std::thread> users;
    for (int i = 0; i < 3; ++i) {
        users.emplace_back([&] {
            while (!stop) {
                const int32_t source = TvManager::getCurrentInputSource();
                EXPECT_TRUE(source == kTestInputSource || source == 0) << source;
                if (source == kTestInputSource) ++answered;
                const sp<TvManager> current = TvManager::getTvManager();
                if (current != nullptr) current->setOfflineDetEnable(true);
            }
        });
    }
    std::thread dier([&] {
        for (int round = 0; round < kRounds; ++round) {
            const sp<TvManager> current = TvManager::getTvManager();
            const sp<ITvManager> connection = TvManager::getITvManager();
            if (current != nullptr) current->binderDied(IInterface::asBinder(connection));
            std::this_thread::yield();
        }
    });
    for (int round = 0; round < kRounds; ++round) {
        const sp<TvManager> facade = TvManager::connect();
        EXPECT_NE(facade, nullptr);
        if (round % 2 == 0) TvManager::disconnect();
    }
    dier.join();
    while (answered < kRounds) std::this_thread::yield();
    stop = true;
    for (auto& t : users) t.join();
    EXPECT_EQ(TvManager::getCurrentInputSource(), kTestInputSource);
}

}  // namespace
