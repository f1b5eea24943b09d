// The agent's test-suite manager: registers the direct-command suite.
#ifndef AUTOTEST_AT_TESTSUITEMANAGER_ZENO_H
#define AUTOTEST_AT_TESTSUITEMANAGER_ZENO_H

#include <harness/AT_TestSuiteManager.h>

class AT_TestSuiteManager_ZENO : public AT_TestSuiteManager {
public:
    static AT_TestSuiteManager* GetInstance();

    void SetupAllTestSuite() override;
    ~AT_TestSuiteManager_ZENO() override;
};

#endif
