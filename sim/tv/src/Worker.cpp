#include "Worker.h"

#include <stdio.h>

#include <memory>
#include <thread>

#include <binder/IPCThreadState.h>
#include <binder/IServiceManager.h>
#include <binder/ProcessState.h>

#include "ChannelManagerService.h"
#include "PlayerService.h"
#include "ScanManagerService.h"
#include "TimerManagerService.h"
#include "TvManagerService.h"

namespace tvsim {

using android::sp;

namespace {

constexpr int kScanWaitMs = 1000;
constexpr int kHeldBackWaitMs = 60000;

// The service contexts live as long as the process.
struct Hosted {
    std::unique_ptr<TvManagerContext> tvManager;
    std::unique_ptr<PlayerContext> player;
    std::unique_ptr<ScanManagerContext> scanManager;
    std::unique_ptr<ChannelManagerContext> channelManager;
    std::unique_ptr<TimerManagerContext> timerManager;
};

sp<android::IBinder> makeEntry(Tv& tv, ServiceId id, bool trace, Hosted& h) {
    switch (id) {
        case kTvManager:
            h.tvManager = std::make_unique<TvManagerContext>(tv, trace);
            return new TvManagerEntry(*h.tvManager);
        case kPlayer:
            h.player = std::make_unique<PlayerContext>(tv, trace);
            return new PlayerEntry(*h.player);
        case kScanManager:
            h.scanManager = std::make_unique<ScanManagerContext>(tv, kScanManager, trace);
            return new ScanManagerEntry(*h.scanManager);
        case kChannelManager:
            h.channelManager = std::make_unique<ChannelManagerContext>(tv, kChannelManager, trace);
            return new ChannelManagerEntry(*h.channelManager);
        default:
            h.timerManager = std::make_unique<TimerManagerContext>(tv, trace);
            return new TimerManagerEntry(*h.timerManager);
    }
}

// A service held back for good waits for the control verb "register"; a
// late one for its time, or for that verb if it comes first.
void waitUntilDue(Tv& tv, ServiceId id) {
    const ServiceSpec& spec = tv.scenario.services[id];
    if (spec.registers) {
        tv.faults.waitRegistrationAllowed(id, spec.registerAfterMs);
        return;
    }
    bool allowed = false;
    while (!allowed) allowed = tv.faults.waitRegistrationAllowed(id, kHeldBackWaitMs);
}

void registerWhenDue(Tv& tv, ServiceId id, sp<android::IBinder> entry) {
    waitUntilDue(tv, id);
    const android::status_t err =
        android::defaultServiceManager()->addService(android::String16(serviceName(id)), entry);
    if (err != android::NO_ERROR) {
        fprintf(stderr, "tvsim: %s could not be registered (%d)\n", serviceName(id), err);
        fflush(stderr);
        _exit(1);
    }
    printf("tvsim: registered %s\n", serviceName(id));
    fflush(stdout);
}

void reportScans(Tv& tv, PlayerContext& player) {
    for (;;) {
        ScanEvent event;
        if (tv.scans.waitNextEvent(event, kScanWaitMs)) player.post(event);
    }
}

}  // namespace

int runWorker(Tv& tv, const std::vector<ServiceId>& services, bool trace) {
    static Hosted hosted;
    const sp<android::ProcessState> proc = android::ProcessState::self();
    proc->startThreadPool();
    for (const ServiceId id : services) {
        sp<android::IBinder> entry = makeEntry(tv, id, trace, hosted);
        std::thread([&tv, id, entry] { registerWhenDue(tv, id, entry); }).detach();
    }
    if (hosted.player) std::thread([&tv] { reportScans(tv, *hosted.player); }).detach();
    android::IPCThreadState::self()->joinThreadPool();
    return 1;
}

}  // namespace tvsim
