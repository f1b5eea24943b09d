/*
 * Creates and guards the block of memory that holds the TV's state. createSharedState maps it,
 * sets up the lock and the condition to work between processes, and fills it from the scenario; it
 * must run before the service processes are forked, as they inherit the mapping. After that, a
 * StateLock is held around access to the state, and waits and time stamps use the monotonic clock.
 */
#include "TvState.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>

namespace tvsim {

StateLock::StateLock(TvState& state) : mState(state) {
    // The lock is robust: when its holder died, the next one gets it with EOWNERDEAD and must mark
    // it consistent, or it becomes unusable once unlocked.
    if (pthread_mutex_lock(&mState.lock) == EOWNERDEAD) pthread_mutex_consistent(&mState.lock);
}

StateLock::~StateLock() {
    pthread_mutex_unlock(&mState.lock);
}

void StateLock::waitChanged(int64_t untilMs) {
    // 12345 ms becomes 12 s and 345000000 ns.
    const timespec until = {time_t(untilMs / 1000), long(untilMs % 1000) * 1000000};
    // Waiting gives up the lock and takes it again, so a dead holder can show up here too. A
    // timeout and a wake-up look the same to the caller, who must check the state again.
    if (pthread_cond_timedwait(&mState.changed, &mState.lock, &until) == EOWNERDEAD) {
        pthread_mutex_consistent(&mState.lock);
    }
}

void StateLock::notifyChanged() {
    pthread_cond_broadcast(&mState.changed);
}

int64_t monotonicMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void fillList(ChannelList& list, const std::vector<ChannelSpec>& channels) {
    list.count = 0;
    for (const ChannelSpec& spec : channels) {
        // Channels beyond the fixed array are dropped.
        if (list.count == kMaxChannels) break;
        Channel& c = list.items[list.count++];
        c.number = spec.number;
        c.serviceType = spec.serviceType;
        snprintf(c.name, sizeof c.name, "%s", spec.name.c_str());
        c.frequency = spec.frequency;
        c.stable = spec.stable;
        c.showAtPoll = spec.showAtPoll;
    }
    // Both are indexes and are 0 for an empty list too, so check count before using them.
    list.tuned = list.shown = 0;
    list.pollsSinceChange = 0;
    list.showAt = 1;
}

namespace {

bool initLock(pthread_mutex_t& lock) {
    pthread_mutexattr_t attr;
    if (pthread_mutexattr_init(&attr) != 0) return false;
    const bool ok = pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED) == 0 &&
                    pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST) == 0 &&
                    pthread_mutex_init(&lock, &attr) == 0;
    pthread_mutexattr_destroy(&attr);
    return ok;
}

// Waits use the monotonic clock, like every time in the state.
bool initCondition(pthread_cond_t& cond) {
    pthread_condattr_t attr;
    if (pthread_condattr_init(&attr) != 0) return false;
    const bool ok = pthread_condattr_setpshared(&attr, PTHREAD_PROCESS_SHARED) == 0 &&
                    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC) == 0 && pthread_cond_init(&cond, &attr) == 0;
    pthread_condattr_destroy(&attr);
    return ok;
}

void initFaults(FaultState& f, const Scenario& s) {
    for (int id = 0; id < kServiceCount; ++id) f.dieAfter[id] = s.services[id].dieOnRequest;
    // The source is an index here and must lie in 0..kSourceCount - 1, as the scenario reader
    // ensures.
    for (int source : s.refusedSources) f.refused[source] = true;
    f.changeShowsAt = s.changeShowsAtPoll;
    f.scanEndless = s.scan.endless;
}

}  // namespace

TvState* createSharedState(const Scenario& scenario) {
    void* p = mmap(nullptr, sizeof(TvState), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    TvState* state = static_cast<TvState*>(p);  // zero-filled by mmap
    if (!initLock(state->lock) || !initCondition(state->changed)) {
        munmap(p, sizeof(TvState));
        return nullptr;
    }
    state->inputSource = scenario.inputSource;
    state->dtvRoute = scenario.dtvRoute;
    state->country = scenario.country;
    // Any source but ATV starts on the DTV list.
    state->currentList = scenario.inputSource == kSourceAtv ? kAtvList : kDtvList;
    fillList(state->lists[kAtvList], scenario.atv);
    fillList(state->lists[kDtvList], scenario.dtv);
    initFaults(state->faults, scenario);
    state->startMs = monotonicMs();
    return state;
}

}  // namespace tvsim
