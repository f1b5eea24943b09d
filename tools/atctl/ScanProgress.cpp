/*
 * Remembers the latest value of a few known console fields and puts them into one line of text on
 * request. take() overwrites the stored value of a field, and describe() tells the kind of scan
 * from the fields that have arrived, looking for the ATV percentage first. Values stay until
 * reset(), so without it a finished scan would still show during the next command.
 */
#include "ScanProgress.h"

#include <stdio.h>
#include <stdlib.h>

namespace atctl {

namespace {

const char* const kKeys[] = {"u8Percent", "u32FrequencyKHz", "u8ScanPercentageNum", "u32CurrFrequency", "enScanStatus"};

// EN_SCAN_RET_STATUS, as the agent's enumeration spells it.
const char* const kScanStatus[] = {
        "STATUS_NONE",       "STATUS_AUTOTUNING_PROGRESS",   "STATUS_SIGNAL_QUALITY", "STATUS_GET_PROGRAMS",
        "STATUS_SET_REGION", "STATUS_SET_FAVORITE_REGION",   "STATUS_EXIT_TO_DL",     "STATUS_LCN_CONFLICT",
        "STATUS_SCAN_END",   "STATUS_SCAN_SETFIRSTPROG_DONE"};

// Both scans give frequencies in kHz.
std::string megahertz(const std::string& kilohertz) {
    // Text that is empty or not all digits goes back unchanged instead of becoming a false 0.00
    // MHz; "471250" gives "471.25 MHz".
    if (kilohertz.empty() || kilohertz.find_first_not_of("0123456789") != std::string::npos) return kilohertz;
    char text[32];
    snprintf(text, sizeof text, "%.2f MHz", atof(kilohertz.c_str()) / 1000.0);
    return text;
}

}  // namespace

std::string scanStatusName(const std::string& number) {
    const size_t count = sizeof kScanStatus / sizeof kScanStatus[0];
    // The digit is the index into the table, so the order of its names matters: "8" gives
    // STATUS_SCAN_END. Longer numbers and other characters get the plain "status N" form.
    if (number.size() == 1 && number[0] >= '0' && size_t(number[0] - '0') < count) return kScanStatus[number[0] - '0'];
    return "status " + number;
}

void ScanProgress::take(const std::string& consoleLine) {
    for (const char* key : kKeys) {
        const std::string prefix = std::string(key) + " = ";
        // The field must start the line and be followed by exactly " = ", so a key in the middle
        // of other text is not taken.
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
        return "ATV scan " + value("u8Percent") + "%, " + megahertz(value("u32FrequencyKHz")) + ", " + elapsed;
    }
    // The status decides that this is a DTV scan; a percentage or frequency that has not arrived
    // yet shows as empty text.
    if (!value("enScanStatus").empty()) {
        return "DTV scan " + value("u8ScanPercentageNum") + "%, " + megahertz(value("u32CurrFrequency")) + ", " +
               scanStatusName(value("enScanStatus")) + ", " + elapsed;
    }
    return "running, " + elapsed;
}

}  // namespace atctl
