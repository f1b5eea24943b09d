// Strict reading of the numbers people give on the command line and in plans.
#ifndef ATCTL_NUMBERS_H
#define ATCTL_NUMBERS_H

#include <stdint.h>

#include <string>

namespace atctl {

// Decimal digits only, within [minimum, limit]; "5x", "", "+5" and "1e3" are refused.
bool parseCount(const std::string& text, long long minimum, long long limit, long long* value);
// Seconds as a whole number of at least `minimum`, at most a day's worth many times over.
bool parseSeconds(const std::string& text, int minimum, int* seconds);

}  // namespace atctl

#endif
