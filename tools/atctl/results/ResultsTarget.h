// Where the results history is: --results, else the SQLite file under the
// user's state folder.
#ifndef ATCTL_RESULTS_RESULTSTARGET_H
#define ATCTL_RESULTS_RESULTSTARGET_H

#include <string>

namespace atctl::results {

// `given` when not empty; else $XDG_STATE_HOME/koral/results.sqlite, else
// $HOME/.local/state/koral/results.sqlite. False when neither is set.
bool resultsTarget(const std::string& given, std::string* target, std::string* error);

}  // namespace atctl::results

#endif
