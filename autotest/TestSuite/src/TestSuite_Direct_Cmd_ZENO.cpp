/*
 * Turns a direct command into one test call: ProcessATCommand picks the method by command number,
 * hands it the first parameter where one is needed, and returns a pass or fail result. The tests
 * reach the TV through xSrvMGR and share one piece of state, m_eInputType, the source the suite
 * last asked for. SetInputSource writes it, GetInputSource fills it from the TV when it is still
 * empty, and GetInputSourceForCommand falls back on it. Source numbers and route texts go to the
 * test log, channel counts to the console.
 */
#include "TestSuite_Direct_Cmd_ZENO.h"

#include <stdio.h>
#include <unistd.h>

#include <harness/AT_CmdManager.h>

#include "SuiteServices.h"

// Made during static initialisation, before main; no service is contacted yet.
AT_ServiceManager* xSrvMGR = AT_ServiceManager::GetInstance();

static void writeTestLog(const char* text) { AT_CmdManager::GetInstance()->WriteLog(text, false); }

TestSuite_Direct_Cmd_ZENO::TestSuite_Direct_Cmd_ZENO() : m_eInputType(EN_AT_INPUT_SOURCE_NONE) {}

TestSuite_Direct_Cmd_ZENO::~TestSuite_Direct_Cmd_ZENO() {}

bool TestSuite_Direct_Cmd_ZENO::ProcessATCommand(AT_CMD stCmd) {
    // Read before the switch for every command, so pnCmdPara must hold a first element even for
    // commands that take no parameter.
    const int para = stCmd.pnCmdPara[0];
    EN_AT_INPUT_SOURCE_TYPE eSource = EN_AT_INPUT_SOURCE_NONE;
    EN_AT_TV_ROUTE_TYPE eRoute = EN_AT_ROUTE_NONE;
    unsigned int count = 0;
    switch (stCmd.iCmd) {
    case EN_AUTO_TEST_DIRECT_CMD_SET_INPUT_SOURCE: return SetInputSource(EN_AT_INPUT_SOURCE_TYPE(para));
    case EN_AUTO_TEST_DIRECT_CMD_GET_INPUT_SIGNAL:
        // The result can be ignored because eSource is filled on failure too. An ATV or DTV source
        // then gets the full channel walk, any other source a single stability query.
        GetInputSourceForCommand(&eSource);
        return HaveSignal(eSource, false);
    case EN_AUTO_TEST_DIRECT_CMD_DTV_SCAN: return StartDTVAutoTuning(EN_AT_MEMBER_COUNTRY(para));
    case EN_AUTO_TEST_DIRECT_CMD_ATV_SCAN: return StartATVAutoTuning(EN_AT_MEMBER_COUNTRY(para));
    case EN_AUTO_TEST_DIRECT_CMD_GET_INPUT_SOURCE: {
        // The number is logged whether or not the source could be selected; only the returned
        // value tells the two cases apart.
        const bool bResult = GetInputSourceForCommand(&eSource);
        // The longest text is "-2147483648" with its newline and end mark, 13 characters.
        char acText[16];  // every int fits
        snprintf(acText, sizeof acText, "%d\n", int(eSource));
        writeTestLog(acText);
        return bResult;
    }
    case EN_AUTO_TEST_DIRECT_CMD_DTV_DIRECT_SCAN:
        StartDTVManualTuning(unsigned(para));
        return false;
    case EN_AUTO_TEST_DIRECT_CMD_ATV_DIRECT_SCAN:
        StartATVManualTuning(unsigned(para) * 1000);
        return false;
    case EN_AUTO_TEST_DIRECT_CMD_DTV_SIGNAL: return HaveSignal(EN_AT_INPUT_SOURCE_DTV, false);
    case EN_AUTO_TEST_DIRECT_CMD_ATV_SIGNAL: return HaveSignal(EN_AT_INPUT_SOURCE_ATV, false);
    case EN_AUTO_TEST_DIRECT_CMD_GET_ATV_CHANNEL_NUMBER: return GetTVChannelCount(EN_AT_COUNT_ATV, &count);
    case EN_AUTO_TEST_DIRECT_CMD_GET_DTV_CHANNEL_NUMBER: return GetTVChannelCount(EN_AT_COUNT_DTV, &count);
    case EN_AUTO_TEST_DIRECT_CMD_GET_SYS_ROUTE: return GetDTVRoute(&eRoute);
    case EN_AUTO_TEST_DIRECT_CMD_SET_SYS_ROUTE: return SwitchDTVRoute(EN_AT_TV_ROUTE_TYPE(para));
    // With bSwitchOnly set, the walk ends with success at the first stable DTV channel instead of
    // visiting the whole list.
    case EN_AUTO_TEST_DIRECT_CMD_SELECT_DTV_CHANNEL: return HaveSignal(EN_AT_INPUT_SOURCE_DTV, true);
    default: return false;
    }
}

// When the source cannot be selected, the commands go on with the one the
// suite holds: the TV's current source if the suite had selected none.
bool TestSuite_Direct_Cmd_ZENO::GetInputSourceForCommand(EN_AT_INPUT_SOURCE_TYPE* retValue) {
    // GetInputSource writes *retValue only when it succeeds, so the failure path has to fill it
    // here.
    if (GetInputSource(retValue)) return true;
    *retValue = m_eInputType;
    return false;
}

// Success is judged by reading the source back, not by the result of the set call. The request is
// remembered even when the TV reports another source, so a later GetInputSource asks for it again.
bool TestSuite_Direct_Cmd_ZENO::SetInputSource(EN_AT_INPUT_SOURCE_TYPE eInputSource) {
    usleep(kTestPauseUs);
    xSrvMGR->setInputSource(eInputSource);
    m_eInputType = eInputSource;
    return xSrvMGR->getCurrentInputSource() == eInputSource;
}

// More than a query: it selects the remembered source on the TV again and reports it only if that
// works.
bool TestSuite_Direct_Cmd_ZENO::GetInputSource(EN_AT_INPUT_SOURCE_TYPE* retValue) {
    usleep(kTestPauseUs);
    if (m_eInputType == EN_AT_INPUT_SOURCE_NONE) {
        // Stored before the select is tried, so GetInputSourceForCommand finds the TV's source
        // here even if the select fails.
        m_eInputType = EN_AT_INPUT_SOURCE_TYPE(xSrvMGR->getCurrentInputSource());
    }
    if (!xSrvMGR->setInputSource(m_eInputType)) return false;
    *retValue = m_eInputType;
    return true;
}

bool TestSuite_Direct_Cmd_ZENO::GetDTVRoute(EN_AT_TV_ROUTE_TYPE* /*retDtvRoute*/) {
    static const char* const kRouteNames[] = {"DVBT\n", "DVBC\n", "DTMB\n"};
    usleep(kTestPauseUs);
    const int32_t route = xSrvMGR->getCurrentDtvRoute();
    // Guards the table index: -1 or 3 returns false and writes nothing to the log.
    if (route < 0 || route > 2) return false;
    writeTestLog(kRouteNames[route]);
    return true;
}

bool TestSuite_Direct_Cmd_ZENO::SwitchDTVRoute(EN_AT_TV_ROUTE_TYPE eDtvRoute) {
    // Route 2 has no text of its own.
    static const char* const kRouteTexts[] = {"E_ROUTE_DVBT\n", "E_ROUTE_DVBC\n", "E_ROUTE_DVBT\n"};
    usleep(kTestPauseUs);
    // The value is cast straight from a command parameter and can be out of range; this check
    // keeps it from indexing past the three texts.
    if (eDtvRoute < 0 || eDtvRoute > 2) {
        writeTestLog("Error SYS route type\n");
        return false;
    }
    // Written before the switch is tried, so the text shows the requested route, not a completed
    // change.
    writeTestLog(kRouteTexts[eDtvRoute]);
    return xSrvMGR->switchDtvRoute(short(eDtvRoute));
}

bool TestSuite_Direct_Cmd_ZENO::GetTVChannelCount(EN_AT_SERVICE_TYPE eServiceType, unsigned int* /*retValue*/) {
    usleep(kTestPauseUs);
    int count;
    if (eServiceType == EN_AT_COUNT_ATV) {
        count = xSrvMGR->getProgramCount(android::E_COUNT_ATV);
    } else if (eServiceType == EN_AT_COUNT_DTV) {
        count = xSrvMGR->getProgramCount(android::E_COUNT_DTV);
    } else {
        printf("SourceType %d not support \n", eServiceType);
        return false;
    }
    // A count of 0 still passes the test. It is also what the service manager returns when the
    // channel manager is not connected.
    printf("serviceNum=%d\n", count);
    return true;
}

bool TestSuite_Direct_Cmd_ZENO::StartATVManualTuning(unsigned int /*intFrequency*/) { return false; }

bool TestSuite_Direct_Cmd_ZENO::StartDTVManualTuning(unsigned int /*intRF*/) { return false; }
