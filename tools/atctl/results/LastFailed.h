// --last-failed: of the tests chosen, those that did not pass in the last
// recorded run of the same plans on the same TV; all of them when there is no
// such run.
#ifndef ATCTL_RESULTS_LASTFAILED_H
#define ATCTL_RESULTS_LASTFAILED_H

#include <string>
#include <vector>

#include "Plan.h"
#include "ResultStore.h"

namespace atctl::results {

// A test did not pass when it has a verdict other than PASS in that run (in
// any round) or none at all (the run ended before it). `said` is the one line
// that tells which run it was, or that there was none. False on a database
// error.
bool lastFailed(ResultStore& store, const std::string& tv, const std::vector<std::string>& plans,
                const std::vector<PlanEntry>& tests, std::vector<PlanEntry>* chosen, std::string* said,
                std::string* error);

}  // namespace atctl::results

#endif
