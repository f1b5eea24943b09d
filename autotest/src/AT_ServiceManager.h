// The agent's one gateway to the TV's middleware: the five facades, the
// listeners of three of them, and thin forwards for the tests.
#ifndef AUTOTEST_AT_SERVICEMANAGER_H
#define AUTOTEST_AT_SERVICEMANAGER_H

#include <stdint.h>
#include <time.h>

#include <atomic>

#include <channelmanager/ChannelManager.h>
#include <playerimpl/PlayerImpl.h>
#include <scanmanagerimpl/ScanManagerImpl.h>
#include <timermanager/TimerManager.h>
#include <tvmanager/TvManager.h>

#include "AT_DirectCmdTypes.h"

using android::ChannelManager;
using android::PlayerImpl;
using android::ProgramInfo;
using android::ProgramInfoQueryCriteria;
using android::ScanManagerImpl;
using android::sp;
using android::TimerManager;
using android::TvManager;

class AT_ServiceManager {
public:
    static AT_ServiceManager* GetInstance();
    static void ReleaseInstance();

    // Connects the five services and starts the binder thread pool; -1 at the first failure.
    int initService();

    bool setInputSource(EN_AT_INPUT_SOURCE_TYPE eInputSrc);
    int getCurrentInputSource();
    int32_t getCurrentDtvRoute();
    bool setCountry(int enCountry);
    bool switchDtvRoute(short dtvRoute);
    bool isSignalStable();
    void setATVAutoTuningStart();
    void setATVAutoTuningEnd();
    void setDTVAutoTuningStart();
    bool setDVBCAutoTuningStart();
    void setDTVAutoTuningEnd();
    bool setScanParam(int16_t symbolRate, int32_t enConstellation, int32_t nitFrequency, int32_t endFrequncy,
                      int16_t networkID, bool bEnPersistNitCableInfo);
    bool changeToFirstService(int enInputType, int enServiceType);
    int getProgramCount(int programType);
    void getProgramInfo(ProgramInfoQueryCriteria ProgInfoQuery, int programInfoType, ProgramInfo* pResult);
    void programUp(int progLoopType);
    void programDown(int progLoopType);
    void getClkTime(tm& sTime);

    // True while a test waits for the end of a scan; cleared by the player
    // listener on a binder thread, read by the test on the command thread.
    static std::atomic<bool> bIsWaitEvent;

    sp<PlayerImpl> pPlayerImpl;
    sp<TvManager> pTvManager;
    sp<ScanManagerImpl> pScanManagerImpl;
    sp<ChannelManager> pChannelManager;
    sp<TimerManager> pTimerManager;

private:
    AT_ServiceManager();

    static AT_ServiceManager* m_instance;
};

#endif
