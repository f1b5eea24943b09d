// The test log file: free text (the banner), and one result line per command
// that carries what the test wrote meanwhile.
//
// Nothing written to it is lost without a word: what the file does not take
// (a full disk, a missing folder) waits in order and is written as soon as
// a write succeeds again, each result on a line of its own. The console
// tells why, and names every result that could not be written when it
// ended with a line a driver can match:
//     AT_LOST "<echo>" "<reason>"
// its fields escaped as the log's are.
#ifndef HARNESS_TESTLOG_H
#define HARNESS_TESTLOG_H

#include <stddef.h>

#include <deque>
#include <mutex>
#include <string>

#include "LogFile.h"

namespace harness {

// Backslash escapes for quotes, backslashes and every byte that is not
// printable ASCII, so that any text fits into one quoted field of one line.
std::string escapeForLog(const std::string& text);

class TestLog {
public:
    // Entries that may wait for the file; those beyond are dropped, and the
    // console says which.
    static const size_t kMaxWaiting = 1024;

    explicit TestLog(std::string path);
    // Tells on the console what never reached the file.
    ~TestLog();
    TestLog(const TestLog&) = delete;
    TestLog& operator=(const TestLog&) = delete;

    // Appends text to the file at once, or to the running command's text.
    void write(const char* text);
    // Writes what waits for the file.
    void flush();

    // From here until endCommand, written text belongs to the command.
    void beginCommand();
    // Writes the running command's result line.
    void endCommand(const char* verdict, const std::string& echo);
    // A result line for a command that ran nothing; `note` says why.
    void writeResult(const char* verdict, const std::string& echo, const std::string& note);

private:
    struct Entry {
        std::string bytes;
        bool bResult = false;
        std::string echo;   // of a result
        size_t landed = 0;  // bytes already in the file
    };

    void writeResultLocked(const char* verdict, const std::string& echo, const std::string& text);
    void submitLocked(Entry entry);
    int drainLocked();
    int writeEntryLocked(Entry& entry);
    void noteStateLocked(int error);
    void dropLocked(const Entry& entry);
    void tellLostLocked(const std::string& echo);

    std::mutex m_lock;
    LogFile m_file;
    std::deque<Entry> m_waiting;
    int m_error = 0;  // errno of the last failed write, 0 while the file takes everything
    bool m_capturing = false;
    std::string m_captured;
};

}  // namespace harness

#endif
