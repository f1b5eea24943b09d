// What the simulated TV's process tests share: a private binder world with
// tvsim in it, the binder thread pool for events, and listeners to wait on.
#ifndef TESTS_TVSIM_TVSIMTESTSUPPORT_H
#define TESTS_TVSIM_TVSIMTESTSUPPORT_H

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <binder/ProcessState.h>
#include <channelmanager/ChannelManager.h>
#include <playerimpl/PlayerImpl.h>
#include <scanmanagerimpl/ScanManagerImpl.h>
#include <timermanager/TimerManager.h>
#include <tvmanager/TvManager.h>
#include <tvsimfixture/TvSim.h>

#include "PlayerEventRecorder.h"

namespace koral::test {

using PlayerListener = playertest::PlayerListenerRecorder;

class TvSimTest : public testing::Test {
protected:
    void SetUp() override { world = std::make_unique<BinderWorld>(); }

    void TearDown() override {
        if (HasFailure() && tv) fprintf(stderr, "tvsim said:\n%s", tv->output().c_str());
        tv.reset();
        world.reset();
    }

    // Starts tvsim with the scenario; events and deaths arrive on this process's pool.
    bool start(const std::string& scenario, TvSimOptions options = {}) {
        tv = std::make_unique<TvSim>(*world, scenario, options);
        android::ProcessState::self()->startThreadPool();
        return tv->started();
    }

    // A player connection whose events a test waits for.
    struct Player {
        android::sp<android::PlayerImpl> player;
        android::sp<PlayerListener> listener;
    };
    static Player connectPlayer() {
        Player p{android::PlayerImpl::connect(), new PlayerListener()};
        if (p.player != nullptr) p.player->setListener(p.listener);
        return p;
    }

    std::unique_ptr<BinderWorld> world;
    std::unique_ptr<TvSim> tv;
};

// The ith value of a recorded player event.
inline int32_t word(const playertest::RecordedEvent& e, size_t i) {
    return std::get<int32_t>(e.values.at(i));
}

// The current program as the agent reads it.
inline android::ProgramInfo currentProgram(const android::sp<android::ChannelManager>& channels) {
    android::ProgramInfoQueryCriteria query = {};
    android::ProgramInfo info = {};
    channels->getProgramInfo(query, 0, &info);
    return info;
}

}  // namespace koral::test

#endif
