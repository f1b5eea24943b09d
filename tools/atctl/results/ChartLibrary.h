// Chart.js, pinned to Debian's libjs-chart.js package and built into atctl,
// so that a report page carries it and opens without a network.
#ifndef ATCTL_RESULTS_CHARTLIBRARY_H
#define ATCTL_RESULTS_CHARTLIBRARY_H

#include <string>

namespace atctl::results {

// The library's minified source with its licence banner.
std::string chartLibrary();

}  // namespace atctl::results

#endif
