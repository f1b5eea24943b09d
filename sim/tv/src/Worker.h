// One service process: serves the given services over the shared TV until
// it is ended.
#ifndef TVSIM_WORKER_H
#define TVSIM_WORKER_H

#include <vector>

#include "Tv.h"

namespace tvsim {

// Registers each service when the scenario says (each on its own thread, so
// that one held back delays no other), posts scan progress if the player is
// among them, and serves. `channel` is its end of a SOCK_SEQPACKET pair with
// the supervisor: events to post come in as control lines and are answered
// "answer <answer>"; "due" goes out when a request made a timeline action
// due. `jsonTrace` is the --trace-json file (-1: none). Returns only on failure.
int runWorker(Tv& tv, const std::vector<ServiceId>& services, bool trace, int channel, int jsonTrace);

// The size of the largest message on the channel.
constexpr size_t kMaxChannelMessage = 8192;

}  // namespace tvsim

#endif
