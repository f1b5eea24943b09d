// Processes of caller threads for the throughput figures: forked at the
// start, each waits for an order to call from all its threads for a while,
// and answers with the number of calls made. The threads call the echo
// service, or, in a group made with raw peers, each its own raw peer: the
// same processes and threads, so that the two figures differ only in what
// they call.
#ifndef BENCH_BINDER_CALLERGROUP_H
#define BENCH_BINDER_CALLERGROUP_H

#include <stdint.h>
#include <sys/types.h>

#include <vector>

namespace koral::bench {

class CallerGroup {
public:
    enum class Target : uint32_t { ECHO, RAW };
    // Every thread calls for `warmUpMs` milliseconds, uncounted, then
    // counts its calls for `ms` milliseconds.
    struct Order {
        uint32_t warmUpMs;
        uint32_t ms;
        Target target;
    };

    // With `rawPeers`, each process forks a raw peer for each of its
    // threads before it makes its first binder call.
    CallerGroup(int processes, int threadsEach, bool rawPeers = false);
    ~CallerGroup();  // ends and reaps the processes
    CallerGroup(const CallerGroup&) = delete;
    CallerGroup& operator=(const CallerGroup&) = delete;

    bool started() const { return !mMembers.empty(); }
    std::vector<pid_t> pids() const;
    // All threads of all processes call the echo service for `ms`
    // milliseconds; returns the calls they completed, or -1 when a process failed.
    int64_t run(uint32_t ms);
    // The same in two steps, so that the one who orders can look at the
    // world while the threads call: false when an order could not be sent.
    bool start(const Order& order);
    int64_t collect();

private:
    struct Member {
        pid_t pid;
        int orders;   // we write orders here; one of 0 ms ends the process
        int results;  // it writes its count here
    };
    std::vector<Member> mMembers;
};

// Calls the echo service with an empty parcel until `ms` milliseconds have
// gone; returns the calls made, or -1 when one failed.
int64_t callEchoFor(uint32_t ms);

}  // namespace koral::bench

#endif
