// The faults planned for the service processes: a death on the Nth request,
// a registration held back until asked for.
#ifndef TVSIM_FAULTPLAN_H
#define TVSIM_FAULTPLAN_H

#include <vector>

#include "TvState.h"

namespace tvsim {

class FaultPlan {
public:
    explicit FaultPlan(TvState& state) : mState(state) {}

    // Counts one request to the service; true when its process must die now
    // (the plan is then used up and the service noted as the cause).
    bool countRequest(ServiceId id);
    // The process serving `id` dies on its Nth next request; 0 cancels.
    void planDeath(ServiceId id, int32_t requests);
    int32_t requests(ServiceId id);

    void allowRegistration(ServiceId id);
    // Waits up to `maxWaitMs` for allowRegistration; true once it came.
    bool waitRegistrationAllowed(ServiceId id, int maxWaitMs);

    // Of the services one process served, the one whose planned death ended
    // it (and forgets the deaths of all of them); -1: none. Each service keeps
    // its own record, so deaths of several processes at once are all known.
    // The process serving `id` is being killed on purpose: a planned death.
    void planKill(ServiceId id);
    int32_t takeDeathCause(const std::vector<ServiceId>& served);

private:
    TvState& mState;
};

}  // namespace tvsim

#endif
