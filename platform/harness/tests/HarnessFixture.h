// The command manager of one test: a suite for type 17 that records each
// command, and the test log under a private root.
#ifndef HARNESS_TESTS_HARNESSFIXTURE_H
#define HARNESS_TESTS_HARNESSFIXTURE_H

#include <harness/AT_CmdManager.h>
#include <harness/AT_TestSuiteManager.h>
#include <harness/TestSuite.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace harness_test {

// Records every command; passes odd command numbers and writes "cmd=N\n".
class RecordingSuite : public TestSuite {
public:
    // Logs through GetInstance, so a manager must be alive and registered. Command 4 is recorded,
    // writes "cmd=4\n" and fails, since 4 is even.
    bool ProcessATCommand(AT_CMD stCmd) override {
        seen.push_back(stCmd);
        AT_CmdManager::GetInstance()->Log("cmd=%d\n", stCmd.iCmd);
        return stCmd.iCmd % 2 == 1;
    }
    std::vector<AT_CMD> seen;
};

class OneSuiteManager : public AT_TestSuiteManager {
public:
    // Hands out the address of a member, so the suite lives as long as its registry.
    void SetupAllTestSuite() override { SetTestSuite(EN_AUTO_TEST_CMD_TYPE_DIRECT_CMD, &suite); }
    RecordingSuite suite;
};

class TestCmdManager : public AT_CmdManager {
public:
    // The base class does not set m_instance, so this one does, and clears it again when
    // destroyed. An old manager must therefore be gone before a new one is made, or its destructor
    // would clear the new pointer.
    TestCmdManager() { m_instance = this; }
    ~TestCmdManager() override { m_instance = nullptr; }
    AT_TestSuiteManager* CreateTestSuiteManager() override { return &suites; }
    // Does what Start does before receiving, but leaves standard input alone, so that tests can
    // feed bytes themselves.
    void Setup() {
        m_pTestSuiteManager = CreateTestSuiteManager();
        m_pTestSuiteManager->SetupAllTestSuite();
    }
    OneSuiteManager suites;
};

class HarnessTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/harness-test-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        mRoot = tmpl;
        // Opening the log creates the file but not its folder.
        std::filesystem::create_directory(mRoot + "/Customer");
        // Must be set before the manager is made, because its constructor resolves the log path.
        setenv("KORAL_ROOT", mRoot.c_str(), 1);
        mManager.reset(new TestCmdManager);
        mManager->Setup();
    }
    void TearDown() override {
        // The manager goes first: its log may still write while being destroyed, which needs the
        // folder.
        mManager.reset();
        unsetenv("KORAL_ROOT");
        std::filesystem::remove_all(mRoot);
    }

    void feed(const std::string& bytes) { mManager->MainCmdHandler(bytes.data(), int(bytes.size())); }
    std::string logPath() const { return mRoot + "/Customer/autotest.log"; }
    std::string logText() const { return fileText(logPath()); }
    static std::string fileText(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> results() const {
        std::vector<std::string> lines;
        std::istringstream in(logText());
        for (std::string line; std::getline(in, line);) {
            // Only lines that start with the result prefix count; free text in the log is skipped.
            if (line.rfind("AT_RESULT ", 0) == 0) lines.push_back(line);
        }
        return lines;
    }
    const std::vector<AT_CMD>& seen() const { return mManager->suites.suite.seen; }

    std::string mRoot;
    std::unique_ptr<TestCmdManager> mManager;
};

}  // namespace harness_test

#endif
