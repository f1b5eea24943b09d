/*
 * Command bytes, read from standard input or passed straight to MainCmdHandler, go through the
 * line framer, and each line it completes comes back to RunLine. A blank line is ignored; the
 * others end in one result line: MALFORMED, FAIL for a type without a suite, or the verdict of the
 * suite that ran. The framer and the log live in one state object, so a half-received line and
 * entries waiting for the file last from one call to the next.
 */
#include <harness/AT_CmdManager.h>

#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <unistd.h>

#include <string>
#include <system_error>
#include <thread>

#include <harness/AT_TestSuiteManager.h>
#include <harness/TestSuite.h>
#include <hostpath/HostPath.h>

#include "CommandLine.h"
#include "LineFramer.h"
#include "TestLog.h"

// Held by pointer, so the public header gets by with a forward declaration.
struct HarnessState {
    explicit HarnessState(std::string logPath) : log(std::move(logPath)) {}

    harness::LineFramer framer;
    harness::TestLog log;
};

namespace {

// A too-long line is echoed by its start only.
const size_t kLongEchoBytes = 64;
const size_t kReceiveBytes = 128;

// A null manager is treated like an unregistered type: the command fails with a note.
void runCommand(AT_TestSuiteManager* manager, harness::TestLog& log, const AT_CMD& cmd, const std::string& echo) {
    TestSuite* suite = manager == nullptr ? nullptr : manager->GetTestSuite(cmd.iCmdType);
    if (suite == nullptr) {
        log.writeResult("FAIL", echo, "no test suite for command type " + std::to_string(cmd.iCmdType));
        return;
    }
    // What the suite logs between these two calls is captured for its result line; without
    // endCommand, later text would go on being captured.
    log.beginCommand();
    const bool passed = suite->ProcessATCommand(cmd);
    log.endCommand(passed ? "PASS" : "FAIL", echo);
}

}  // namespace

const char* const AT_CmdManager::kTestLogPath = "/Customer/autotest.log";

AT_CmdManager* AT_CmdManager::m_instance = nullptr;

AT_CmdManager* AT_CmdManager::GetInstance() { return m_instance; }

AT_CmdManager::AT_CmdManager()
    : m_pTestSuiteManager(nullptr), m_pState(new HarnessState(koral::hostPath(kTestLogPath))) {}

// The log's destructor tries once more to write waiting entries. The suite manager is not deleted
// here.
AT_CmdManager::~AT_CmdManager() { delete m_pState; }

void AT_CmdManager::Start() {
    m_pTestSuiteManager = CreateTestSuiteManager();
    if (m_pTestSuiteManager != nullptr) m_pTestSuiteManager->SetupAllTestSuite();
    CmdReceiver();
}

// Text goes to the file at once, so the flag has nothing left to push.
void AT_CmdManager::WriteLog(const char* text, bool) { m_pState->log.write(text); }

void AT_CmdManager::FlushLog() { m_pState->log.flush(); }

// Formats twice, first to measure and then to fill; the first pass uses up its va_list, hence the
// copy. "cmd=%d\n" with 4 measures 6 characters. A formatting error gives empty text.
void AT_CmdManager::Log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(length > 0 ? size_t(length) : 0, '\0');
    if (length > 0) vsnprintf(&text[0], text.size() + 1, format, again);
    va_end(again);
    WriteLog(text.c_str(), false);
}

void AT_CmdManager::CmdReceiver() {
    char buffer[kReceiveBytes];
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        // An interrupted read is retried; end of input and other errors both end the loop.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        MainCmdHandler(buffer, int(n));
    }
}

AT_TestSuiteManager* AT_CmdManager::CreateTestSuiteManager() { return AT_TestSuiteManager::m_instance; }

bool AT_CmdManager::StartRecvThread() {
    try {
        // The thread is detached and uses this object, which must outlive it.
        std::thread([this] { CmdReceiver(); }).detach();
        return true;
    } catch (const std::system_error& e) {
        fprintf(stderr, "cannot start the command receiver: %s\n", e.what());
        return false;
    }
}

void AT_CmdManager::MainCmdHandler(const char* pBuffer, int count) {
    if (pBuffer == nullptr || count <= 0) return;
    m_pState->framer.feed(pBuffer, size_t(count),
                          [this](const std::string& line, bool tooLong) { RunLine(line, tooLong); });
}

void AT_CmdManager::RunLine(const std::string& line, bool bTooLong) {
    harness::TestLog& log = m_pState->log;
    if (bTooLong) {
        log.writeResult("MALFORMED", line.substr(0, kLongEchoBytes) + "...",
                        "line too long (at most " + std::to_string(harness::LineFramer::kMaxLine) + " bytes)");
        return;
    }
    // Only the outer blanks go: "  17   1 \r" is echoed as "17   1".
    const std::string echo = harness::trimBlanks(line);
    if (echo.empty()) return;
    AT_CMD cmd;
    std::string error;
    if (!harness::parseCommandLine(echo, &cmd, &error)) {
        log.writeResult("MALFORMED", echo, error);
        return;
    }
    runCommand(m_pTestSuiteManager, log, cmd, echo);
}
