/*
 * A map from command type to suite pointer; setting a type again overwrites the pointer, and no
 * suite is ever deleted here.
 */
#include <harness/AT_TestSuiteManager.h>

AT_TestSuiteManager* AT_TestSuiteManager::m_instance = nullptr;

AT_TestSuiteManager::AT_TestSuiteManager() {}

AT_TestSuiteManager::~AT_TestSuiteManager() {}

void AT_TestSuiteManager::SetTestSuite(int type, TestSuite* suite) { m_suites[type] = suite; }

TestSuite* AT_TestSuiteManager::GetTestSuite(int type) const {
    const auto found = m_suites.find(type);
    return found == m_suites.end() ? nullptr : found->second;
}
