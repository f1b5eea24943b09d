// The name a run is recorded under: --tv NAME, else the host of the --via
// command (its last word without a "user@"), else "local".
#ifndef ATCTL_RESULTS_TVNAME_H
#define ATCTL_RESULTS_TVNAME_H

#include <string>

namespace atctl::results {

std::string tvName(const std::string& given, const std::string& via);

}  // namespace atctl::results

#endif
