/*
 * Creates the suite manager on first request, in the framework's own slot, and registers the
 * direct-command suite under its command type.
 */
#include "AT_TestSuiteManager_ZENO.h"

#include "TestSuite_Direct_Cmd_ZENO.h"

AT_TestSuiteManager* AT_TestSuiteManager_ZENO::GetInstance() {
    if (AT_TestSuiteManager::m_instance == nullptr) AT_TestSuiteManager::m_instance = new AT_TestSuiteManager_ZENO();
    return AT_TestSuiteManager::m_instance;
}

// The suite lives as long as the process.
void AT_TestSuiteManager_ZENO::SetupAllTestSuite() {
    SetTestSuite(EN_AUTO_TEST_CMD_TYPE_DIRECT_CMD, new TestSuite_Direct_Cmd_ZENO());
}

AT_TestSuiteManager_ZENO::~AT_TestSuiteManager_ZENO() {}
