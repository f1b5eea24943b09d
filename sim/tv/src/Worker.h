// One service process: serves the given services over the shared TV until
// it is ended.
#ifndef TVSIM_WORKER_H
#define TVSIM_WORKER_H

#include <vector>

#include "Tv.h"

namespace tvsim {

// Registers each service when the scenario says (each on its own thread, so
// that one held back delays no other), posts scan progress if the player is
// among them, and serves. Returns only on failure.
int runWorker(Tv& tv, const std::vector<ServiceId>& services, bool trace);

}  // namespace tvsim

#endif
