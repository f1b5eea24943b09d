// Where the processes of a measurement run: as the scheduler likes, all on
// one core, or each on a core of its own. Applied to every thread of a
// process, as a service's pool threads each have their own affinity.
#ifndef BENCH_BINDER_PLACEMENT_H
#define BENCH_BINDER_PLACEMENT_H

#include <sys/types.h>

#include <vector>

namespace koral::bench {

enum class Placement { SCHEDULER, ONE_CORE, CORE_EACH };

const char* placementName(Placement p);

// Places each process of `pids` (in the order caller, server, driver):
// every core for SCHEDULER, core 0 for ONE_CORE, cores 0, 1, 2... for
// CORE_EACH (modulo the cores there are). A pid of 0 is this thread.
// Returns false when the kernel refused.
bool place(Placement p, const std::vector<pid_t>& pids);

// CPU time used so far by all threads of a process, in seconds; -1 if unknown.
double processCpuSeconds(pid_t pid);

// CPU time all cores of the machine have spent so far on anything but
// idling (and waiting for I/O), in seconds; -1 if unknown.
double machineBusySeconds();

}  // namespace koral::bench

#endif
