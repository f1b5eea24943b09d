/*
 * Repaints one terminal line: start resets the state, update feeds console lines to the scan and
 * draws, finish erases.
 */
#include "ProgressLine.h"

#include <stdio.h>
#include <unistd.h>

namespace atctl {

std::string progressText(const Place& place, const std::string& name, const std::string& what) {
    std::string text = "[" + std::to_string(place.position) + "/" + std::to_string(place.count);
    if (place.soak) text += ", run " + std::to_string(place.run);
    return text + "] " + name + "  " + what;
}

ProgressLine::ProgressLine() : m_enabled(isatty(STDOUT_FILENO)) {}

void ProgressLine::start(const Place& place, const std::string& name) {
    m_place = place;
    m_name = name;
    m_scan.reset();
}

void ProgressLine::update(int elapsedSeconds, const std::vector<std::string>& consoleLines) {
    for (const std::string& line : consoleLines) m_scan.take(line);
    if (!m_enabled) return;
    // Back to the first column and clear, so that a shorter text leaves no tail.
    printf("\r\033[K%s", progressText(m_place, m_name, m_scan.describe(elapsedSeconds)).c_str());
    fflush(stdout);
    m_shown = true;
}

void ProgressLine::finish() {
    // m_shown keeps the escape codes out of output that is no terminal.
    if (m_shown) printf("\r\033[K");
    m_shown = false;
}

}  // namespace atctl
