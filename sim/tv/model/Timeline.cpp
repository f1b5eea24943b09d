/*
 * Decides when the scenario's timeline actions come due, without carrying them out. A served
 * request marks the entries that waited for it, takeDue hands out the marked ones and those whose
 * time has passed, and nextTimeoutMs tells how long until the next timed one. The marks live in
 * the shared state at the entry's index in the scenario.
 */
#include "Timeline.h"

#include <algorithm>

namespace tvsim {

bool Timeline::countRequest(ServiceId id, const std::string& operation) {
    if (mScenario.timeline.empty()) return false;  // the common case takes no lock
    StateLock lock(mState);
    TimelineState& t = mState.timeline;
    bool due = false;
    for (size_t i = 0; i < mScenario.timeline.size(); ++i) {
        const TimelineEntry& e = mScenario.timeline[i];
        if (e.atMs >= 0 || e.service != id || e.operation != operation || t.due[i]) continue;
        // With count 3 the third matching request marks the entry; the test of due above then ends
        // its counting.
        if (++t.seen[i] == e.count) t.due[i] = due = true;
    }
    return due;
}

std::vector<size_t> Timeline::takeDue() {
    if (mScenario.timeline.empty()) return {};
    StateLock lock(mState);
    TimelineState& t = mState.timeline;
    const int64_t elapsed = monotonicMs() - mState.startMs;
    std::vector<size_t> due;
    for (size_t i = 0; i < mScenario.timeline.size(); ++i) {
        const int64_t at = mScenario.timeline[i].atMs;
        if (t.done[i] || !(t.due[i] || (at >= 0 && elapsed >= at))) continue;
        // Set under the same lock as the test, so two callers cannot both get the entry.
        t.done[i] = true;
        due.push_back(i);
    }
    return due;
}

int Timeline::nextTimeoutMs() {
    if (mScenario.timeline.empty()) return -1;
    StateLock lock(mState);
    const int64_t elapsed = monotonicMs() - mState.startMs;
    int64_t next = -1;
    for (size_t i = 0; i < mScenario.timeline.size(); ++i) {
        const int64_t at = mScenario.timeline[i].atMs;
        if (mState.timeline.done[i] || at < 0) continue;
        // An overdue entry gives 0, as a negative number would read as none left.
        const int64_t left = std::max<int64_t>(0, at - elapsed);
        if (next < 0 || left < next) next = left;
    }
    return int(next);
}

}  // namespace tvsim
