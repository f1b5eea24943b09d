// The progress of a scan, from the agent's console lines ("u8Percent = 45",
// "u32CurrFrequency = 474000", ...), as one short line for a terminal.
#ifndef ATCTL_SCANPROGRESS_H
#define ATCTL_SCANPROGRESS_H

#include <map>
#include <string>

namespace atctl {

class ScanProgress {
public:
    void reset() { m_values.clear(); }
    // Takes the value of a progress field from one console line, if it holds one.
    void take(const std::string& consoleLine);
    // "ATV scan 45%, 471.25 MHz, 12 s", or the time alone before any progress.
    std::string describe(int elapsedSeconds) const;

private:
    std::string value(const char* key) const;

    std::map<std::string, std::string> m_values;
};

// The name of a digital scan's status (EN_SCAN_RET_STATUS), or "status N".
std::string scanStatusName(const std::string& number);

}  // namespace atctl

#endif
