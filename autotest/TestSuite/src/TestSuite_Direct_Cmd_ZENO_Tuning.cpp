// The auto-tuning tests: start a full scan and wait for the player
// listener to report its end.
#include "TestSuite_Direct_Cmd_ZENO.h"

#include <stdio.h>
#include <unistd.h>

#include "SuiteServices.h"

using android::E_KRSV_FIRST_SERVICE_DTV;

namespace {

// DVB-C scan parameters: symbol rate 6875, QAM64, no NIT or end frequency,
// no network id, cable information not kept.
const int16_t kDvbcSymbolRate = 6875;
const int kFirstServiceType = 4;
const int32_t kRouteDtmb = 2;

}  // namespace

// The flag is raised before the scan starts, so an end event that arrives
// while the start request is still returning is not lost.
static void raiseWaitFlag() { AT_ServiceManager::bIsWaitEvent = true; }

void TestSuite_Direct_Cmd_ZENO::WaitScanEnd(const char* pWaitingText) {
    puts("###before lock");
    while (AT_ServiceManager::bIsWaitEvent) {
        puts(pWaitingText);
        sleep(1);
    }
}

bool TestSuite_Direct_Cmd_ZENO::StartATVAutoTuning(EN_AT_MEMBER_COUNTRY eCountry) {
    usleep(kTestPauseUs);
    if (!xSrvMGR->setCountry(eCountry)) puts("Set Country Failed");
    xSrvMGR->setInputSource(EN_AT_INPUT_SOURCE_ATV);
    raiseWaitFlag();
    xSrvMGR->setATVAutoTuningStart();
    WaitScanEnd("ATV Scan Waiting Event...");
    xSrvMGR->setATVAutoTuningEnd();
    puts("###after lock");
    return true;
}

bool TestSuite_Direct_Cmd_ZENO::StartDTVAutoTuning(EN_AT_MEMBER_COUNTRY eCountry) {
    usleep(kTestPauseUs);
    xSrvMGR->setInputSource(EN_AT_INPUT_SOURCE_DTV);
    if (!xSrvMGR->setCountry(eCountry)) puts("Set Country Failed");
    const int32_t route = xSrvMGR->getCurrentDtvRoute();
    if (route == E_ROUTE_DVBC) {
        if (!xSrvMGR->setScanParam(kDvbcSymbolRate, E_CAB_QAM64, 0, 0, 0, false)) puts("setScanParam Failed");
        raiseWaitFlag();
        xSrvMGR->setDVBCAutoTuningStart();
    } else if (route == E_ROUTE_DVBT || route == kRouteDtmb) {
        raiseWaitFlag();
        xSrvMGR->setDTVAutoTuningStart();
    } else {
        return false;
    }
    WaitScanEnd("DTV Scan Waiting Event...");
    xSrvMGR->setDTVAutoTuningEnd();
    xSrvMGR->changeToFirstService(E_KRSV_FIRST_SERVICE_DTV, kFirstServiceType);
    puts("###after lock");
    return true;
}
