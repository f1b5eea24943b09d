#include "TestLog.h"

#include <errno.h>
#include <string.h>

#include <utility>

namespace harness {

std::string escapeForLog(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (u < 0x20 || u >= 0x7f) {
                out += "\\x";
                out += kHex[u >> 4];
                out += kHex[u & 15];
            } else {
                out += c;
            }
        }
    }
    return out;
}

TestLog::TestLog(std::string path) : m_path(std::move(path)) {}

TestLog::~TestLog() {
    if (m_file != nullptr) fclose(m_file);
}

// Opened on first use and again after a failure, so a log directory made
// after the start still gets the results. The failure is told once.
bool TestLog::openLocked() {
    if (m_file != nullptr) return true;
    m_file = fopen(m_path.c_str(), "ae");
    if (m_file == nullptr && !m_openFailureReported) {
        fprintf(stderr, "test log %s: %s\n", m_path.c_str(), strerror(errno));
        m_openFailureReported = true;
    }
    return m_file != nullptr;
}

void TestLog::write(const char* text, bool flush) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_capturing) {
        m_captured += text;
        return;
    }
    if (!openLocked()) return;
    fputs(text, m_file);
    if (flush) fflush(m_file);
}

void TestLog::flush() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_file != nullptr) fflush(m_file);
}

void TestLog::beginCommand() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_capturing = true;
    m_captured.clear();
}

void TestLog::endCommand(const char* verdict, const std::string& echo) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_capturing = false;
    std::string text;
    text.swap(m_captured);
    writeResultLocked(verdict, echo, text);
}

void TestLog::writeResult(const char* verdict, const std::string& echo, const std::string& note) {
    std::lock_guard<std::mutex> guard(m_lock);
    writeResultLocked(verdict, echo, note);
}

void TestLog::writeResultLocked(const char* verdict, const std::string& echo, const std::string& text) {
    if (!openLocked()) return;
    const std::string line =
        std::string("AT_RESULT ") + verdict + " \"" + escapeForLog(echo) + "\" \"" + escapeForLog(text) + "\"\n";
    fputs(line.c_str(), m_file);
    fflush(m_file);
}

}  // namespace harness
