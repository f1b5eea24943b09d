// The agent's command manager: start-up and the loop that reads test
// commands from the pipe and hands them to the framework.
#ifndef AUTOTEST_AT_CMDMANAGER_ZENO_H
#define AUTOTEST_AT_CMDMANAGER_ZENO_H

#include <harness/AT_CmdManager.h>

class AT_CmdManager_ZENO : public AT_CmdManager {
public:
    // The one instance, kept in the framework's own slot.
    static AT_CmdManager* GetInstance();

    AT_CmdManager_ZENO();
    void Start() override;
    void CmdReceiver() override;
    ~AT_CmdManager_ZENO() override;
    AT_TestSuiteManager* CreateTestSuiteManager() override;

    void createPipeFile();
};

#endif
