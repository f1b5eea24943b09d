// Input sources, the DTV route and the country.
#ifndef TVSIM_SOURCES_H
#define TVSIM_SOURCES_H

#include "TvState.h"

namespace tvsim {

class Sources {
public:
    Sources(TvState& state, const Scenario& scenario) : mState(state), mScenario(scenario) {}

    // False, and the source stays, for an unknown or refused source.
    bool switchTo(int32_t source);
    int32_t current();
    // The signal on the current source: the tuned channel's for ATV and DTV.
    bool signalStable();
    bool signalStable(int32_t source);

    int32_t route();
    // Routes 0..3 only.
    bool switchRoute(int32_t route);
    int32_t country();
    bool setCountry(int32_t country);

    void refuse(int32_t source, bool refused);
    bool refused(int32_t source);

private:
    bool stableLocked(int32_t source);

    TvState& mState;
    const Scenario& mScenario;
};

}  // namespace tvsim

#endif
