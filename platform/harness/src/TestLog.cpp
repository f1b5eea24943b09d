#include "TestLog.h"

#include <stdio.h>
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

namespace {

// One line on the console (the agent's standard output), out at once so that
// a driver reading it sees the line before it gives up on the result.
void tell(const std::string& line) {
    fputs((line + "\n").c_str(), stdout);
    fflush(stdout);
}

}  // namespace

TestLog::TestLog(std::string path) : m_file(std::move(path)) {}

TestLog::~TestLog() {
    std::lock_guard<std::mutex> guard(m_lock);
    drainLocked();
    if (!m_waiting.empty()) {
        tell("test log " + m_file.path() + ": entries waiting, never written: " + std::to_string(m_waiting.size()));
    }
}

void TestLog::write(const char* text) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_capturing) {
        m_captured += text;
        return;
    }
    Entry entry;
    entry.bytes = text;
    submitLocked(std::move(entry));
}

void TestLog::flush() {
    std::lock_guard<std::mutex> guard(m_lock);
    drainLocked();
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
    Entry entry;
    entry.bytes = std::string("AT_RESULT ") + verdict + " \"" + escapeForLog(echo) + "\" \"" + escapeForLog(text) + "\"\n";
    entry.bResult = true;
    entry.echo = echo;
    submitLocked(std::move(entry));
}

// Older entries go first, so the file keeps the order they came in.
void TestLog::submitLocked(Entry entry) {
    if (m_waiting.size() >= kMaxWaiting) drainLocked();
    if (m_waiting.size() >= kMaxWaiting) {
        dropLocked(entry);
        return;
    }
    const bool bResult = entry.bResult;
    const std::string echo = entry.echo;
    m_waiting.push_back(std::move(entry));
    if (drainLocked() != 0 && bResult) tellLostLocked(echo);
}

void TestLog::tellLostLocked(const std::string& echo) {
    tell("AT_LOST \"" + escapeForLog(echo) + "\" \"" + escapeForLog(strerror(m_error)) + "\"");
}

int TestLog::drainLocked() {
    if (m_waiting.empty()) return 0;
    int error = m_file.prepare();
    while (error == 0 && !m_waiting.empty()) {
        error = writeEntryLocked(m_waiting.front());
        if (error == 0) m_waiting.pop_front();
    }
    noteStateLocked(error);
    return error;
}

// A result starts on a line of its own. One cut short goes on where it
// stopped while nothing else has come after it; otherwise it is written
// again whole, after a line end.
int TestLog::writeEntryLocked(Entry& entry) {
    if (entry.bResult && entry.landed > 0 && !m_file.unchangedSinceAppend()) entry.landed = 0;
    size_t landed = 0;
    if (entry.bResult && entry.landed == 0 && m_file.endsMidLine()) {
        const int error = m_file.append("\n", 1, &landed);
        if (error != 0) return error;
    }
    const int error = m_file.append(entry.bytes.data() + entry.landed, entry.bytes.size() - entry.landed, &landed);
    entry.landed += landed;
    return error;
}

// The console hears when writing starts to fail, why, and when it works again.
void TestLog::noteStateLocked(int error) {
    if (error != 0 && error != m_error) {
        tell("test log " + m_file.path() + ": " + strerror(error) +
             "; what it does not take waits and is written when it can be");
    } else if (error == 0 && m_error != 0) {
        tell("test log " + m_file.path() + ": written again");
    }
    m_error = error;
}

void TestLog::dropLocked(const Entry& entry) {
    const std::string waiting = std::to_string(m_waiting.size()) + " entries wait already; ";
    if (entry.bResult) {
        tellLostLocked(entry.echo);
        tell("test log " + m_file.path() + ": " + waiting + "the result of \"" + escapeForLog(entry.echo) +
             "\" is dropped");
    } else {
        tell("test log " + m_file.path() + ": " + waiting + std::to_string(entry.bytes.size()) +
             " bytes of text are dropped");
    }
}

}  // namespace harness
