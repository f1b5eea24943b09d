/*
 * Sets up the one block of state that the service processes share, with the lock and clock they
 * use on it. createSharedState must run before those processes are forked, as they inherit its
 * mapping. Afterwards a StateLock object holds the lock for as long as it lives.
 */
#include "TvState.h"

#include <stdio.h>
#include <sys/mman.h>
#include <time.h>

namespace tvsim {

StateLock::StateLock(TvState& state) : mState(state) {
    lockShared(mState.lock);
}

StateLock::~StateLock() {
    unlockShared(mState.lock);
}

// The lock is free during the wait, so callers must test their condition again afterwards.
void StateLock::waitChanged(int64_t untilMs) {
    waitChangedShared(mState.lock, untilMs);
}

void StateLock::notifyChanged() {
    notifyChangedShared(mState.lock);
}

int64_t monotonicMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Channels beyond kMaxChannels are dropped and long names cut. An empty input leaves tuned at 0
// with no item behind it, so check count first.
void fillList(ChannelList& list, const std::vector<ChannelSpec>& channels) {
    list.count = 0;
    for (const ChannelSpec& spec : channels) {
        if (list.count == kMaxChannels) break;
        Channel& c = list.items[list.count++];
        c.number = spec.number;
        c.serviceType = spec.serviceType;
        snprintf(c.name, sizeof c.name, "%s", spec.name.c_str());
        c.frequency = spec.frequency;
        c.stable = spec.stable;
        c.showAtPoll = spec.showAtPoll;
    }
    list.tuned = list.shown = 0;
    list.pollsSinceChange = 0;
    list.showAt = 1;
}

namespace {

// Sets only the planned faults; the rest relies on the mapping being zero-filled.
void initFaults(FaultState& f, const Scenario& s) {
    for (int id = 0; id < kServiceCount; ++id) f.dieAfter[id] = s.services[id].dieOnRequest;
    for (int source : s.refusedSources) f.refused[source] = true;
    f.changeShowsAt = s.changeShowsAtPoll;
    f.scanEndless = s.scan.endless;
}

}  // namespace

TvState* createSharedState(const Scenario& scenario) {
    void* p = mmap(nullptr, sizeof(TvState), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    TvState* state = static_cast<TvState*>(p);  // zero-filled by mmap: the lock is free
    state->inputSource = scenario.inputSource;
    state->dtvRoute = scenario.dtvRoute;
    state->country = scenario.country;
    // Any source other than ATV starts on the DTV list.
    state->currentList = scenario.inputSource == kSourceAtv ? kAtvList : kDtvList;
    fillList(state->lists[kAtvList], scenario.atv);
    fillList(state->lists[kDtvList], scenario.dtv);
    initFaults(state->faults, scenario);
    state->startMs = monotonicMs();
    return state;
}

}  // namespace tvsim
