/*
 * Keeps the process's connections to the TV services and passes the tests' requests on to them.
 * initService fills the facade pointers one after another and registers the listeners; until then,
 * or after a failure, some are null, and connected() turns a request on such a facade into a
 * console line and a neutral result. Input source and route queries use static TvManager calls and
 * skip that check. Scans are only started and stopped here: their end is reported by the player
 * listener through bIsWaitEvent.
 */
#include "AT_ServiceManager.h"

#include <stdio.h>

#include <binder/ProcessState.h>

#include "ChannelManagerClientListener.h"
#include "PlayerImplClientListener.h"
#include "TimerManagerClientListener.h"

using android::ProcessState;

// ATV auto-tuning: events every 500000, from 45.2 MHz to 876.25 MHz, state 0.
static const int32_t kAtvEventInterval = 500000;
static const int32_t kAtvFrequencyStartKHz = 45200;
// PlayerImplClientListener.cpp holds the same limit for its end-of-scan test; change both
// together.
static const int32_t kAtvFrequencyEndKHz = 876250;
static const int32_t kAtvScanState = 0;

// Initialised with a constant, so it is already null when xSrvMGR calls GetInstance during static
// initialisation in another source file.
AT_ServiceManager* AT_ServiceManager::m_instance = nullptr;
// Starts lowered; a scan test raises it before each start request and then polls it once a second.
std::atomic<bool> AT_ServiceManager::bIsWaitEvent(false);

// A service that was never connected has no facade to forward to: the
// request does what the facade does without a connection (nothing, false,
// 0) and says so on the console.
template <typename Facade>
static bool connected(const sp<Facade>& facade, const char* name) {
    // The callers test this first, so a false result keeps them from using the null pointer.
    if (facade != nullptr) return true;
    printf("AT_ServiceManager: %s service not connected\n", name);
    return false;
}

AT_ServiceManager::AT_ServiceManager() {}

// Takes no lock. The first call comes from static initialisation, before main can start threads of
// its own.
AT_ServiceManager* AT_ServiceManager::GetInstance() {
    if (m_instance == nullptr) m_instance = new AT_ServiceManager();
    return m_instance;
}

// Pointers handed out earlier, xSrvMGR among them, must not be used after this. The next
// GetInstance makes a fresh object that needs initService again.
void AT_ServiceManager::ReleaseInstance() {
    delete m_instance;
    m_instance = nullptr;
}

// Stops at the first service that fails and keeps those already connected. If the player fails,
// for example, the scan and TV managers stay usable, the channel and timer managers stay null, and
// the thread pool is not started here.
int AT_ServiceManager::initService() {
    pScanManagerImpl = ScanManagerImpl::connect();
    if (pScanManagerImpl == nullptr) {
        printf("Fail to connect to ScanManagerImpl service.");
        return -1;
    }
    pTvManager = TvManager::connect();
    if (pTvManager == nullptr) {
        printf("Fail to connect to TvManager service.");
        return -1;
    }
    pPlayerImpl = PlayerImpl::connect();
    if (pPlayerImpl == nullptr) {
        printf("Fail to connect to pPlayerImpl service.");
        return -1;
    }
    // This listener is what lowers bIsWaitEvent; without it the scan tests would not learn that a
    // scan has ended.
    pPlayerImpl->setListener(new PlayerImplClientListener(pPlayerImpl));
    pChannelManager = ChannelManager::connect();
    if (pChannelManager == nullptr) {
        printf("Fail to connect to atvplayer service.");
        return -1;
    }
    pChannelManager->setListener(new ChannelManagerClientListener(pChannelManager));
    pTimerManager = TimerManager::connect();
    if (pTimerManager == nullptr) {
        printf("Fail to connect to TimerManager service.");
        return -1;
    }
    pTimerManager->setListener(new TimerManagerClientListener(pTimerManager));
    // Listener events come in as binder calls and need threads of their own, since the command
    // thread is busy reading the pipe or waiting in a test. It follows the registrations, so the
    // listeners are set by then.
    ProcessState::self()->startThreadPool();
    return 0;
}

bool AT_ServiceManager::setInputSource(EN_AT_INPUT_SOURCE_TYPE eInputSrc) { return TvManager::setInputSource(eInputSrc); }

int AT_ServiceManager::getCurrentInputSource() { return TvManager::getCurrentInputSource(); }

int32_t AT_ServiceManager::getCurrentDtvRoute() { return TvManager::getCurrentDtvRoute(); }

bool AT_ServiceManager::setCountry(int enCountry) {
    return connected(pPlayerImpl, "PlayerImpl") && pPlayerImpl->setCountry(enCountry);
}

bool AT_ServiceManager::switchDtvRoute(short dtvRoute) {
    return connected(pPlayerImpl, "PlayerImpl") && pPlayerImpl->switchDtvRoute(dtvRoute);
}

bool AT_ServiceManager::isSignalStable() {
    return connected(pPlayerImpl, "PlayerImpl") && pPlayerImpl->isSignalStable();
}

void AT_ServiceManager::setATVAutoTuningStart() {
    if (!connected(pScanManagerImpl, "ScanManagerImpl")) return;
    pScanManagerImpl->setAutoTuningStart(kAtvEventInterval, kAtvFrequencyStartKHz, kAtvFrequencyEndKHz,
                                         kAtvScanState);
}

// Called by the ATV test after the listener has reported the end, to close the scan.
void AT_ServiceManager::setATVAutoTuningEnd() {
    if (connected(pScanManagerImpl, "ScanManagerImpl")) pScanManagerImpl->setAutoTuningEnd();
}

// Used for the DVB-T and DTMB routes; the DVB-C route has its own start below.
void AT_ServiceManager::setDTVAutoTuningStart() {
    if (connected(pScanManagerImpl, "ScanManagerImpl")) pScanManagerImpl->startAutoScan();
}

// The DVB-C test calls setScanParam before this, so that the scan starts with its parameters.
bool AT_ServiceManager::setDVBCAutoTuningStart() {
    return connected(pScanManagerImpl, "ScanManagerImpl") && pScanManagerImpl->startFullScan();
}

// Ends both kinds of DTV scan, whichever of the two starts was used.
void AT_ServiceManager::setDTVAutoTuningEnd() {
    if (connected(pScanManagerImpl, "ScanManagerImpl")) pScanManagerImpl->stopScan();
}

bool AT_ServiceManager::setScanParam(int16_t symbolRate, int32_t enConstellation, int32_t nitFrequency,
                                     int32_t endFrequncy, int16_t networkID, bool bEnPersistNitCableInfo) {
    return connected(pScanManagerImpl, "ScanManagerImpl") &&
           pScanManagerImpl->setScanParam(symbolRate, enConstellation, nitFrequency, endFrequncy, networkID,
                                          bEnPersistNitCableInfo);
}

// False can mean a missing connection or a refusal by the channel manager; only the first prints a
// line here.
bool AT_ServiceManager::changeToFirstService(int enInputType, int enServiceType) {
    return connected(pChannelManager, "ChannelManager") &&
           pChannelManager->changeToFirstService(enInputType, enServiceType);
}

// The 0 given without a connection makes HaveSignal stop as it does for an empty channel list.
int AT_ServiceManager::getProgramCount(int programType) {
    return connected(pChannelManager, "ChannelManager") ? pChannelManager->getProgramCount(programType) : 0;
}

// Leaves *pResult untouched without a connection, so the caller should initialise the record
// first, as HaveSignal does.
void AT_ServiceManager::getProgramInfo(ProgramInfoQueryCriteria ProgInfoQuery, int programInfoType,
                                       ProgramInfo* pResult) {
    if (connected(pChannelManager, "ChannelManager")) {
        pChannelManager->getProgramInfo(ProgInfoQuery, programInfoType, pResult);
    }
}

void AT_ServiceManager::programUp(int progLoopType) {
    if (connected(pChannelManager, "ChannelManager")) pChannelManager->programUp(progLoopType);
}

void AT_ServiceManager::programDown(int progLoopType) {
    if (connected(pChannelManager, "ChannelManager")) pChannelManager->programDown(progLoopType);
}

// sTime keeps its old content when the timer manager is not connected.
void AT_ServiceManager::getClkTime(tm& sTime) {
    if (connected(pTimerManager, "TimerManager")) pTimerManager->getClkTime(sTime);
}
