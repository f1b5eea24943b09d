// The line a terminal shows while a test runs, rewritten in place:
//   [7/8] atv-scan-de  ATV scan 40%, 345.25 MHz, 6 s
// Nothing is shown when standard output is not a terminal.
#ifndef ATCTL_PROGRESSLINE_H
#define ATCTL_PROGRESSLINE_H

#include <string>
#include <vector>

#include "ScanProgress.h"

namespace atctl {

struct Place {
    size_t position = 0;  // from 1
    size_t count = 0;
    long long run = 1;
    bool soak = false;
};

// "[7/8] name  what", in a soak run "[7/8, run 3] name  what".
std::string progressText(const Place& place, const std::string& name, const std::string& what);

class ProgressLine {
public:
    ProgressLine();
    void start(const Place& place, const std::string& name);
    void update(int elapsedSeconds, const std::vector<std::string>& consoleLines);
    void finish();

private:
    bool m_enabled;
    bool m_shown = false;
    Place m_place;
    std::string m_name;
    ScanProgress m_scan;
};

}  // namespace atctl

#endif
