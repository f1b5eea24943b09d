// The one TV behind the five services: its concepts over one shared state.
#ifndef TVSIM_TV_H
#define TVSIM_TV_H

#include <string>

#include "ChannelLists.h"
#include "ClientCounts.h"
#include "FaultPlan.h"
#include "Scans.h"
#include "Sources.h"
#include "Timeline.h"
#include "TvState.h"

namespace tvsim {

struct Tv {
    Tv(TvState& s, const Scenario& sc)
        : state(s), scenario(sc), sources(s, sc), lists(s), scans(s, sc), faults(s), clients(s), timeline(s, sc) {}

    TvState& state;
    const Scenario& scenario;
    Sources sources;
    ChannelLists lists;
    Scans scans;
    FaultPlan faults;
    ClientCounts clients;
    Timeline timeline;
};

// The state as one JSON object, for the control verb "state".
std::string stateReport(Tv& tv);

}  // namespace tvsim

#endif
