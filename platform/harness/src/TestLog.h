// The test log file: free text (the banner), and one result line per command
// that carries what the test wrote meanwhile.
#ifndef HARNESS_TESTLOG_H
#define HARNESS_TESTLOG_H

#include <stdio.h>

#include <mutex>
#include <string>

namespace harness {

// Backslash escapes for quotes, backslashes and every byte that is not
// printable ASCII, so that any text fits into one quoted field of one line.
std::string escapeForLog(const std::string& text);

class TestLog {
public:
    explicit TestLog(std::string path);
    ~TestLog();
    TestLog(const TestLog&) = delete;
    TestLog& operator=(const TestLog&) = delete;

    // Appends text to the file, or to the running command's text.
    void write(const char* text, bool flush);
    void flush();

    // From here until endCommand, written text belongs to the command.
    void beginCommand();
    // Writes the running command's result line and flushes it.
    void endCommand(const char* verdict, const std::string& echo);
    // A result line for a command that ran nothing; `note` says why.
    void writeResult(const char* verdict, const std::string& echo, const std::string& note);

private:
    void writeResultLocked(const char* verdict, const std::string& echo, const std::string& text);
    bool openLocked();

    std::mutex m_lock;
    const std::string m_path;
    FILE* m_file = nullptr;
    bool m_openFailureReported = false;
    bool m_capturing = false;
    std::string m_captured;
};

}  // namespace harness

#endif
