// Runs the selected tests round after round, as the options ask, and hands
// each test run to the run's observers as it ends. The rules that end a run early:
// - a time-out: the agent is still busy with the command, so the rest of the
//   round is NOT RUN; the next round is sent (behind it, if it never ends);
// - the agent or the link gone: the rest is NOT RUN;
// - --stop-on-fail and --until-fail: the first test that does not pass;
// - SIGINT or SIGTERM: the test in flight and the rest are NOT RUN (with
//   --forever the test in flight and the rest of the round are left out).
#ifndef ATCTL_RUNNER_H
#define ATCTL_RUNNER_H

#include <stdint.h>
#include <stdio.h>

#include <vector>

#include "AgentLink.h"
#include "Options.h"
#include "Report.h"
#include "RunObserver.h"

namespace atctl {

struct RunOutcome {
    long long rounds = 0;
    bool agentGone = false;
    bool cancelled = false;
};

// Whether the run repeats the plan: the reports then name each test run.
bool isSoak(const Options& options);

RunOutcome runTests(AgentLink& link, const std::vector<PlanEntry>& tests, const Options& options, uint32_t seed,
                    FILE* out, const std::vector<RunObserver*>& observers);

// Hands `record` to each observer.
void finished(const std::vector<RunObserver*>& observers, const TestRecord& record);

// The first round's tests in order with their time-outs, as a run would send them.
void printSchedule(FILE* out, const std::vector<PlanEntry>& tests, const Options& options, uint32_t seed);

}  // namespace atctl

#endif
