/*
 * Turns a freshly forked process into the host of one or more binder services. runWorker() builds
 * a context and a binder entry for each service and keeps the contexts in one static Hosted, which
 * the detached threads share. Those threads register the services, feed scan events to the player
 * and answer the supervisor's lines, while the calling thread joins the binder thread pool. One
 * channel carries both kinds of message to the supervisor: answers to its lines, and "due" when a
 * request has made a timeline action due.
 */
#include "Worker.h"

#include <errno.h>
#include <stdio.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <thread>

#include <binder/IPCThreadState.h>
#include <binder/IServiceManager.h>
#include <binder/ProcessState.h>

#include "ChannelManagerService.h"
#include "ControlCommands.h"
#include "Events.h"
#include "PlayerService.h"
#include "ScanManagerService.h"
#include "TimerManagerService.h"
#include "TvManagerService.h"

namespace tvsim {

using android::sp;

namespace {

constexpr int kScanWaitMs = 1000;
// This bounds a single wait, not the holding back: waitUntilDue() waits again each time it runs
// out.
constexpr int kHeldBackWaitMs = 60000;

// The service contexts live as long as the process.
struct Hosted {
    // A null pointer marks a service that this process does not host; post() turns that into -1.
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
        // The result does not matter here: the time running out is as good a reason to register as
        // the verb.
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
    // SIGKILL drops buffered output, so the line is flushed at once.
    fflush(stdout);
}

// Posts an event on the service that it names; -1 when that one is not hosted here.
int64_t post(Hosted& h, const Event& event) {
    // A context's own result is widened to int64_t, so that 0 stays distinct from the -1 for a
    // service not hosted here.
    switch (event.service) {
        case kTvManager: return h.tvManager ? int64_t(h.tvManager->post(event)) : -1;
        case kPlayer: return h.player ? int64_t(h.player->post(event)) : -1;
        case kScanManager: return h.scanManager ? int64_t(h.scanManager->post(event)) : -1;
        case kChannelManager: return h.channelManager ? int64_t(h.channelManager->post(event)) : -1;
        default: return h.timerManager ? int64_t(h.timerManager->post(event)) : -1;
    }
}

// "event SERVICE NAME-OR-CODE [ARG...]", checked by the supervisor before it came.
std::string carryOut(Hosted& h, const std::string& line) {
    const std::vector<std::string> w = controlWords(line);
    ServiceId id;
    Event event;
    std::string why;
    if (w.size() < 3 || w[0] != "event" || !serviceByKey(w[1], id)) return "error not an event: " + line;
    // The event's own words start at the third: for "event A B 5" parseEvent() gets "B" and "5".
    if (!parseEvent(id, std::vector<std::string>(w.begin() + 2, w.end()), event, why)) return "error event: " + why;
    const int64_t reached = post(h, event);
    if (reached < 0) return "error event: " + w[1] + " is not served by this process";
    return "ok " + std::to_string(reached);
}

// MSG_NOSIGNAL turns a closed channel into an error instead of a SIGPIPE. Errors other than an
// interruption are ignored; serveSupervisor() notices the end of the channel itself.
void send(int channel, const std::string& message) {
    while (::send(channel, message.data(), message.size(), MSG_NOSIGNAL) < 0 && errno == EINTR) {}
}

void serveSupervisor(int channel, Hosted& h) {
    char buffer[kMaxChannelMessage];
    for (;;) {
        const ssize_t n = recv(channel, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(1);  // the supervisor is gone
        // One line is answered before the next is read; the supervisor matches answers to clients
        // by that order.
        send(channel, "answer " + carryOut(h, std::string(buffer, size_t(n))));
    }
}

void reportScans(Tv& tv, PlayerContext& player) {
    for (;;) {
        ScanEvent event;
        if (tv.scans.waitNextEvent(event, kScanWaitMs)) player.post(event);
    }
}

}  // namespace

int runWorker(Tv& tv, const std::vector<ServiceId>& services, bool trace, int channel, int jsonTrace) {
    static Hosted hosted;
    // The trace output and the request observer are set before the thread pool starts, so that the
    // first request already finds them.
    Tracer::setJsonOutput(jsonTrace, tv.state);
    ServiceContext::observeRequests([&tv, channel](ServiceId id, const std::string& operation) {
        if (tv.timeline.countRequest(id, operation)) send(channel, "due");
    });
    const sp<android::ProcessState> proc = android::ProcessState::self();
    proc->startThreadPool();
    for (const ServiceId id : services) {
        sp<android::IBinder> entry = makeEntry(tv, id, trace, hosted);
        std::thread([&tv, id, entry] { registerWhenDue(tv, id, entry); }).detach();
    }
    // From here on the pointers in `hosted` no longer change, which the threads below rely on.
    // Started earlier, serveSupervisor() could find a service not built yet.
    if (hosted.player) std::thread([&tv] { reportScans(tv, *hosted.player); }).detach();
    std::thread([channel] { serveSupervisor(channel, hosted); }).detach();
    android::IPCThreadState::self()->joinThreadPool();
    return 1;
}

}  // namespace tvsim
