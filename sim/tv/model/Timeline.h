// The scenario's timeline: which of its actions are due, by the time since
// the start or by the requests the services have served.
#ifndef TVSIM_TIMELINE_H
#define TVSIM_TIMELINE_H

#include <string>
#include <vector>

#include "TvState.h"

namespace tvsim {

class Timeline {
public:
    Timeline(TvState& state, const Scenario& scenario) : mState(state), mScenario(scenario) {}

    // Counts a request the service served; true when an action became due by it.
    bool countRequest(ServiceId id, const std::string& operation);
    // The entries due now, in the scenario's order, each given once.
    std::vector<size_t> takeDue();
    // Milliseconds until the next timed action (-1: none left).
    int nextTimeoutMs();

private:
    TvState& mState;
    const Scenario& mScenario;
};

}  // namespace tvsim

#endif
