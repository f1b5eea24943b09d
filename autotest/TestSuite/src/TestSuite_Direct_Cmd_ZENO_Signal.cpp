// The signal check: step through every stored channel once, wait for each
// change to show, check the signal, and report per channel.
#include "TestSuite_Direct_Cmd_ZENO.h"

#include <stdio.h>
#include <sys/time.h>
#include <unistd.h>

#include <vector>

#include "SuiteServices.h"

using android::E_COUNT_ATV;
using android::E_COUNT_DTV;
using android::E_INFO_CURRENT;
using android::E_PROG_LOOP_ALL;

namespace {

// Tells that a channel change has taken effect by comparing the current program's service type and
// number with those of the channel before; a difference in either is enough. Only then is the
// signal's stability counted for the new channel. A change that does not show in time ends the
// whole run, while an unstable channel is noted and the walk goes on. Sources other than ATV and
// DTV are not walked and get one stability query.
const unsigned int kPollPauseUs = 2000000;
const int kMaxPollRetries = 5;  // so at most six polls per change
const uint32_t kChannelStable = 0;
const uint32_t kChannelUnstable = 2;

// The trace's time stamp; the reference's microseconds are not subtracted.
long stamp(const timeval& tv_ori) {
    // Counts from the start of the reference's second: a reference taken at 10.9 s and a stamp at
    // 11.1 s give 1 * 1000 + 100 = 1100.
    timeval tv;
    gettimeofday(&tv, nullptr);
    return (tv.tv_sec - tv_ori.tv_sec) * 1000 + tv.tv_usec / 1000;
}

void readCurrentProgram(const ProgramInfoQueryCriteria& stInfo, ProgramInfo* pProgramInfo) {
    xSrvMGR->getProgramInfo(stInfo, E_INFO_CURRENT, pProgramInfo);
}

}  // namespace

// For DTV, true means that every channel was stable or, with bSwitchOnly, that one stable channel
// was found. For ATV, true means that every change showed; unstable channels are only counted, and
// bSwitchOnly has no effect.
bool TestSuite_Direct_Cmd_ZENO::HaveSignal(EN_AT_INPUT_SOURCE_TYPE eInputSource, bool bSwitchOnly) {
    if (eInputSource != EN_AT_INPUT_SOURCE_ATV && eInputSource != EN_AT_INPUT_SOURCE_DTV) {
        return xSrvMGR->isSignalStable();
    }
    const bool bDtv = eInputSource == EN_AT_INPUT_SOURCE_DTV;
    int iCheckedServiceNum = 0;
    int iCountNum = 0;
    ProgramInfoQueryCriteria stInfo = {};
    ProgramInfo xProgramInfo = {};

    // Asked before the source is selected, so an empty list leaves the TV on its present source.
    const int iServiceCount = xSrvMGR->getProgramCount(bDtv ? E_COUNT_DTV : E_COUNT_ATV);
    printf("serviceNum=%d\n", iServiceCount);
    // A negative count is no list either; it must not size the array.
    if (iServiceCount <= 0) {
        puts("No service available!!");
        return false;
    }
    if (!xSrvMGR->setInputSource(eInputSource)) {
        puts("SetInputSource Fail");
        return false;
    }
    // Must come after the source is selected and before the first step up, since it gives the
    // first comparison its starting point.
    readCurrentProgram(stInfo, &xProgramInfo);
    int iPreServiceType = xProgramInfo.serviceType;
    int iPreServiceNum = xProgramInfo.number;

    timeval tv_ori;
    gettimeofday(&tv_ori, nullptr);
    std::vector<uint32_t> u32CheckDigitalTV(size_t(iServiceCount), kChannelStable);
    printf(bDtv ? "DTV serviceNum=%d\n" : "ATV serviceNum=%d\n", iServiceCount);

    for (int i = 0; i < iServiceCount; i++) {
        printf(bDtv ? "\x1b[0;35m[DTV channel change][%ld] Zapping  start   \x1b[0m\n"
                    : "\x1b[0;35m[AUTO_TEST][ATV channel change][%ld] : Start Change\x1b[0m\n",
               stamp(tv_ori));
        xSrvMGR->programUp(E_PROG_LOOP_ALL);
        printf("iPreServiceType=%d\n", iPreServiceType);
        printf("iPreServiceNumr=%d\n", iPreServiceNum);

        iCountNum = 0;
        // Pauses before each read, so the TV has two seconds to change before the old program can
        // be mistaken for a stuck one.
        do {
            usleep(kPollPauseUs);
            readCurrentProgram(stInfo, &xProgramInfo);
            iCountNum += 1;
        } while (xProgramInfo.serviceType == iPreServiceType && xProgramInfo.number == iPreServiceNum &&
                 iCountNum <= kMaxPollRetries);
        // The count alone decides. A change first seen at the sixth poll ends the run as well, so
        // it has to show within five polls, about ten seconds.
        if (iCountNum > kMaxPollRetries) {
            printf("GetCurrProgramInfo is over Retry times, u8iCountNum %d\n", iCountNum);
            return false;
        }

        // Position 0 stands for the channel the walk started from, which the last step is to reach
        // again by wrapping round. With three channels the positions run 1, 2, 0.
        const int iPosition = (i + 1) % iServiceCount;
        if (xSrvMGR->isSignalStable()) {
            printf(bDtv ? "\x1b[0;31m[DTV channel change][%ld] : Unmute\x1b[0;39m\n"
                        : "\x1b[0;31m[AUTO_TEST][ATV channel change][%ld] : Unmute\x1b[0;39m\n",
                   stamp(tv_ori));
            if (bDtv) {
                u32CheckDigitalTV[iPosition] = kChannelStable;
                // Returns before the channel's name and frequency are printed.
                if (bSwitchOnly) return true;
            }
            iCheckedServiceNum += 1;
        } else {
            printf("u32Number: %d IsSignalStable() fail *****\n", xProgramInfo.number);
            u32CheckDigitalTV[iPosition] = kChannelUnstable;
        }
        printf("<CI><Current Program Info><Name>[%d] :%s\n", iPosition, xProgramInfo.serviceName.string());
        printf("<CI><Current Program Info><Frequency>[%d] :%d\n", iPosition, xProgramInfo.frequency);
        // The channel just reached becomes the base for the next comparison, whether its signal
        // was stable or not.
        iPreServiceType = xProgramInfo.serviceType;
        iPreServiceNum = xProgramInfo.number;
    }

    if (bDtv) {
        // A single unstable channel fails the DTV run: 9 stable out of 10 prints 1(10) and returns
        // false.
        if (iCheckedServiceNum != iServiceCount) {
            printf("Incorrect service number: %d(%d)*****\n", iServiceCount - iCheckedServiceNum, iServiceCount);
            return false;
        }
        puts("HaveSignal() OK\n");
        for (int p = 0; p < iServiceCount; p++) {
            printf("<CI><CheckDigitalTV>[%d] :%lu\n", p, static_cast<unsigned long>(u32CheckDigitalTV[p]));
        }
    }
    printf("Total Service number: %d\n", iServiceCount);
    printf("Incorrect Service number: %d\n", iServiceCount - iCheckedServiceNum);
    return true;
}
