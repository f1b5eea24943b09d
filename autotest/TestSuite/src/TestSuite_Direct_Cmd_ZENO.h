// The agent's direct-command suite (command type 17): input source, route,
// channel counts, the signal check and the auto-tuning scans.
#ifndef AUTOTEST_TESTSUITE_DIRECT_CMD_ZENO_H
#define AUTOTEST_TESTSUITE_DIRECT_CMD_ZENO_H

#include <harness/TestSuite.h>

#include "AT_DirectCmdTypes.h"

// Offers the framework one entry, ProcessATCommand, which runs the chosen test on the caller's
// thread and returns when it is over. The tests are virtual, so a derived suite can replace single
// ones and keep the dispatch.
class TestSuite_Direct_Cmd_ZENO : public TestSuite {
public:
    TestSuite_Direct_Cmd_ZENO();
    bool ProcessATCommand(AT_CMD stCmd) override;
    ~TestSuite_Direct_Cmd_ZENO() override;

    virtual bool SetInputSource(EN_AT_INPUT_SOURCE_TYPE eInputSource);
    virtual bool GetInputSource(EN_AT_INPUT_SOURCE_TYPE* retValue);
    virtual bool HaveSignal(EN_AT_INPUT_SOURCE_TYPE eInputSource, bool bSwitchOnly);
    virtual bool StartATVAutoTuning(EN_AT_MEMBER_COUNTRY eCountry);
    virtual bool StartDTVAutoTuning(EN_AT_MEMBER_COUNTRY eCountry);
    virtual bool GetDTVRoute(EN_AT_TV_ROUTE_TYPE* retDtvRoute);
    virtual bool SwitchDTVRoute(EN_AT_TV_ROUTE_TYPE eDtvRoute);
    virtual bool GetTVChannelCount(EN_AT_SERVICE_TYPE eServiceType, unsigned int* retValue);
    virtual bool StartATVManualTuning(unsigned int intFrequency);
    virtual bool StartDTVManualTuning(unsigned int intRF);

private:
    bool GetInputSourceForCommand(EN_AT_INPUT_SOURCE_TYPE* retValue);
    void WaitScanEnd(const char* pWaitingText);

    // Stays EN_AT_INPUT_SOURCE_NONE until a source is set or asked for. HaveSignal and the scans
    // switch the TV without changing it.
    EN_AT_INPUT_SOURCE_TYPE m_eInputType;
};

#endif
