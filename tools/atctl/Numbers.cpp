/*
 * Turns digit strings into range-checked integers; parseSeconds adds a cap of 100 days to
 * parseCount, and the result is written only on success.
 */
#include "Numbers.h"

#include <errno.h>
#include <stdlib.h>

namespace atctl {

namespace {

const int kMaxSeconds = 100 * 24 * 3600;

}  // namespace

bool parseCount(const std::string& text, long long minimum, long long limit, long long* value) {
    // Nineteen digits stay below 10^19, which an unsigned 64-bit value holds; the limit is checked
    // before the signed cast.
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    const unsigned long long parsed = strtoull(text.c_str(), nullptr, 10);
    if (errno != 0 || parsed > static_cast<unsigned long long>(limit) || static_cast<long long>(parsed) < minimum) {
        return false;
    }
    *value = static_cast<long long>(parsed);
    return true;
}

bool parseSeconds(const std::string& text, int minimum, int* seconds) {
    long long value = 0;
    if (!parseCount(text, minimum, kMaxSeconds, &value)) return false;
    *seconds = int(value);
    return true;
}

}  // namespace atctl
