/*
 * Counts requests per service and keeps the planned deaths and registration permits in the shared
 * state. countRequest or planKill records a death, and takeDeathCause later reads and clears that
 * record.
 */
#include "FaultPlan.h"

namespace tvsim {

bool FaultPlan::countRequest(ServiceId id) {
    StateLock lock(mState);
    FaultState& f = mState.faults;
    ++f.requests[id];
    // With dieAfter 2, the first request leaves 1 and returns false, the second reaches 0 and
    // returns true. From then on 0 means no plan.
    if (f.dieAfter[id] <= 0 || --f.dieAfter[id] > 0) return false;
    f.diedFor[id] = true;
    return true;
}

void FaultPlan::planDeath(ServiceId id, int32_t requests) {
    StateLock lock(mState);
    mState.faults.dieAfter[id] = requests < 0 ? 0 : requests;
}

int32_t FaultPlan::requests(ServiceId id) {
    StateLock lock(mState);
    return mState.faults.requests[id];
}

void FaultPlan::allowRegistration(ServiceId id) {
    StateLock lock(mState);
    mState.faults.registerNow[id] = true;
    lock.notifyChanged();
}

bool FaultPlan::waitRegistrationAllowed(ServiceId id, int maxWaitMs) {
    StateLock lock(mState);
    const int64_t until = monotonicMs() + maxWaitMs;
    while (!mState.faults.registerNow[id]) {
        if (monotonicMs() >= until) return false;
        // The wait may end for an unrelated change, so the flag is checked again against the same
        // deadline.
        lock.waitChanged(until);
    }
    return true;
}

void FaultPlan::planKill(ServiceId id) {
    StateLock lock(mState);
    mState.faults.diedFor[id] = true;
}

int32_t FaultPlan::takeDeathCause(const std::vector<ServiceId>& served) {
    StateLock lock(mState);
    int32_t cause = -1;
    for (const ServiceId id : served) {
        // The first recorded service in the order of `served` is the cause.
        if (mState.faults.diedFor[id] && cause < 0) cause = id;
        mState.faults.diedFor[id] = false;
    }
    return cause;
}

}  // namespace tvsim
