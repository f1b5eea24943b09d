/*
 * Counts refusals per pid and wording, printing at powers of ten, with pidGone printing any count
 * left unsaid and forgetting the pid.
 */
#include "RefusalLog.h"

namespace binderd {

namespace {

bool powerOfTen(size_t n) {
    while (n % 10 == 0 && n > 1) n /= 10;
    // 100 divides down to 1 and passes; 20 stops at 2.
    return n == 1;
}

}  // namespace

void RefusalLog::refused(pid_t pid, const std::string& what) {
    Count& c = mCounts[{pid, what}];
    c.times++;
    if (!powerOfTen(c.times)) return;
    c.said = c.times;
    if (c.times == 1) {
        fprintf(mOut, "binderd: pid %d %s\n", pid, what.c_str());
    } else {
        fprintf(mOut, "binderd: pid %d %s (%zu times)\n", pid, what.c_str(), c.times);
    }
}

void RefusalLog::pidGone(pid_t pid) {
    // Keys sort by pid first, so one pid's entries are adjacent.
    auto it = mCounts.lower_bound({pid, std::string()});
    while (it != mCounts.end() && it->first.first == pid) {
        const Count& c = it->second;
        // After 57 refusals the log showed 10, so 57 is printed.
        if (c.times != c.said)
            fprintf(mOut, "binderd: pid %d %s (%zu times)\n", pid, it->first.second.c_str(), c.times);
        it = mCounts.erase(it);
    }
}

}  // namespace binderd
