// A client of the five services in a process of its own, for tests that
// need one to die without disconnecting: it connects to all five, says
// "connected" and waits to be killed.
#include <stdio.h>
#include <unistd.h>

#include <binder/ProcessState.h>
#include <channelmanager/ChannelManager.h>
#include <playerimpl/PlayerImpl.h>
#include <scanmanagerimpl/ScanManagerImpl.h>
#include <timermanager/TimerManager.h>
#include <tvmanager/TvManager.h>

int main() {
    android::ProcessState::self()->startThreadPool();
    const auto tvManager = android::TvManager::connect();
    const auto player = android::PlayerImpl::connect();
    const auto scanManager = android::ScanManagerImpl::connect();
    const auto channelManager = android::ChannelManager::connect();
    const auto timerManager = android::TimerManager::connect();
    if (tvManager == nullptr || player == nullptr || scanManager == nullptr || channelManager == nullptr ||
        timerManager == nullptr) {
        puts("not connected");
        return 1;
    }
    puts("connected");
    fflush(stdout);
    for (;;) pause();
}
