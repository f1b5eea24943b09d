#include "ScanProgress.h"

namespace atctl {

namespace {

const char* const kKeys[] = {"u8Percent", "u32FrequencyKHz", "u8ScanPercentageNum", "u32CurrFrequency",
                             "enScanStatus"};

}  // namespace

void ScanProgress::take(const std::string& consoleLine) {
    for (const char* key : kKeys) {
        const std::string prefix = std::string(key) + " = ";
        if (consoleLine.rfind(prefix, 0) == 0) {
            m_values[key] = consoleLine.substr(prefix.size());
            return;
        }
    }
}

std::string ScanProgress::value(const char* key) const {
    const auto found = m_values.find(key);
    return found == m_values.end() ? std::string() : found->second;
}

std::string ScanProgress::describe(int elapsedSeconds) const {
    const std::string elapsed = std::to_string(elapsedSeconds) + " s";
    if (!value("u8Percent").empty()) {
        return "ATV scan " + value("u8Percent") + "%, " + value("u32FrequencyKHz") + " kHz, " + elapsed;
    }
    if (!value("enScanStatus").empty()) {
        return "DTV scan " + value("u8ScanPercentageNum") + "%, frequency " + value("u32CurrFrequency") +
               ", status " + value("enScanStatus") + ", " + elapsed;
    }
    return "running, " + elapsed;
}

}  // namespace atctl
