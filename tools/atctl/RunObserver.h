// Whoever keeps a run's results as they come. The reports and the results
// history are written as each test ends, so that a killed run loses nothing
// it finished.
#ifndef ATCTL_RUNOBSERVER_H
#define ATCTL_RUNOBSERVER_H

#include <stdint.h>

#include <string>
#include <vector>

#include "Report.h"

namespace atctl {

// What is known of a run before its first command.
struct RunStart {
    std::string tv;                  // --tv NAME, else the --via host, else "local"
    std::vector<std::string> plans;  // the plan files as given; empty for one command
    bool shuffled = false;
    uint32_t seed = 0;
    long long repeat = 0;
    bool forever = false;
    bool untilFail = false;
    long long startEpochMs = 0;
};

class RunObserver {
public:
    virtual ~RunObserver() = default;
    // Before the first command is sent; false with the reason ends the run
    // before anything reaches the agent.
    virtual bool runStarted(const RunStart& start, std::string* error) = 0;
    // Each test run as it ends, in the order they ran.
    virtual void testFinished(const TestRecord& record) = 0;
    // Once, however the run ends (stopped by a signal too), with its exit status.
    virtual void runEnded(int exitStatus, long long endEpochMs) = 0;
};

}  // namespace atctl

#endif
