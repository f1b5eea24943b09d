// The registry of test suites, one per command type.
#ifndef HARNESS_AT_TESTSUITEMANAGER_H
#define HARNESS_AT_TESTSUITEMANAGER_H

#include <map>

class TestSuite;

class AT_TestSuiteManager {
public:
    static AT_TestSuiteManager* m_instance;

    AT_TestSuiteManager();
    // Registers every suite of the program with SetTestSuite.
    virtual void SetupAllTestSuite() = 0;
    virtual ~AT_TestSuiteManager();

    // Keeps `suite` (not owned) for commands of `type`, replacing an earlier one.
    void SetTestSuite(int type, TestSuite* suite);
    // The suite kept for `type`, or nullptr.
    TestSuite* GetTestSuite(int type) const;

private:
    std::map<int, TestSuite*> m_suites;
};

#endif
