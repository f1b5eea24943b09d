// Processes of caller threads for the throughput figure: forked at the
// start, each waits for an order to call the echo service from all its
// threads for a while, and answers with the number of calls made.
#ifndef BENCH_BINDER_CALLERGROUP_H
#define BENCH_BINDER_CALLERGROUP_H

#include <stdint.h>
#include <sys/types.h>

#include <vector>

namespace koral::bench {

class CallerGroup {
public:
    CallerGroup(int processes, int threadsEach);
    ~CallerGroup();  // ends and reaps the processes
    CallerGroup(const CallerGroup&) = delete;
    CallerGroup& operator=(const CallerGroup&) = delete;

    bool started() const { return !mMembers.empty(); }
    std::vector<pid_t> pids() const;
    // All threads of all processes call for `ms` milliseconds; returns the
    // calls they completed, or -1 when a process failed.
    int64_t run(uint32_t ms);

private:
    struct Member {
        pid_t pid;
        int orders;   // we write durations here; 0 ends the process
        int results;  // it writes its count here
    };
    std::vector<Member> mMembers;
};

// Calls the echo service with an empty parcel until `ms` milliseconds have
// gone; returns the calls made, or -1 when one failed.
int64_t callEchoFor(uint32_t ms);

}  // namespace koral::bench

#endif
