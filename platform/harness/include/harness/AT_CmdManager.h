// The framework's command manager: decodes command text, runs the suite
// registered for each command's type, and keeps the test log.
//
// Command text is one command per line, "TYPE CMD [P0 ... P15]" in decimal
// ("17 4 9"). Bytes may arrive in any chunks: a line split across two calls
// of MainCmdHandler is one command, several lines in one call are several
// commands, in order. Each command ends with one result line in the test log
// (format in docs/agent.md); a malformed line gets one too and runs nothing.
#ifndef HARNESS_AT_CMDMANAGER_H
#define HARNESS_AT_CMDMANAGER_H

#include <string>

class AT_TestSuiteManager;
struct HarnessState;

class AT_CmdManager {
public:
    // The test log, a fixed path resolved under the host root.
    static const char* const kTestLogPath;

    static AT_CmdManager* m_instance;
    static AT_CmdManager* GetInstance();

    AT_CmdManager();

    // Sets up the suites, then serves commands until the receiver ends.
    virtual void Start();
    // Appends text to the test log at once; while a command runs, the text
    // goes into that command's result line instead. bFlush changes nothing:
    // no text is held back.
    virtual void WriteLog(const char* text, bool bFlush);
    // Writes what waits for the test log because it could not be written.
    virtual void FlushLog();
    // WriteLog with printf formatting.
    virtual void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Reads command bytes from standard input until it ends.
    virtual void CmdReceiver();
    virtual ~AT_CmdManager();
    virtual AT_TestSuiteManager* CreateTestSuiteManager();
    // Runs CmdReceiver on a thread of its own; false if none could be started.
    virtual bool StartRecvThread();

    // Takes `count` command bytes; runs every command they complete. Keeps
    // no pointer to the bytes.
    void MainCmdHandler(const char* pBuffer, int count);

protected:
    AT_TestSuiteManager* m_pTestSuiteManager;

private:
    AT_CmdManager(const AT_CmdManager&) = delete;
    AT_CmdManager& operator=(const AT_CmdManager&) = delete;

    void RunLine(const std::string& line, bool bTooLong);

    HarnessState* m_pState;
};

#endif
