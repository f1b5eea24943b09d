/*
 * Switches the input source and answers whether its signal is stable, with the DTV route and
 * country stored alongside. Everything lives in the shared state under the StateLock, including
 * the refusals that make switchTo fail.
 */
#include "Sources.h"

namespace tvsim {

bool Sources::switchTo(int32_t source) {
    StateLock lock(mState);
    // The range is tested before the value indexes `refused`. A failed switch changes nothing.
    if (source < 0 || source >= kSourceCount || mState.faults.refused[source]) return false;
    mState.inputSource = source;
    // Other sources leave the current list as it was.
    if (source == kSourceAtv) mState.currentList = kAtvList;
    if (source == kSourceDtv) mState.currentList = kDtvList;
    return true;
}

int32_t Sources::current() {
    StateLock lock(mState);
    return mState.inputSource;
}

bool Sources::stableLocked(int32_t source) {
    if (source != kSourceAtv && source != kSourceDtv) return mScenario.otherSourcesStable;
    const ChannelList& list = mState.lists[source == kSourceAtv ? kAtvList : kDtvList];
    // The count is tested first because an empty list has no tuned entry. Stability follows the
    // tuned program, even while the shown one still lags behind.
    return list.count > 0 && list.items[list.tuned].stable;
}

bool Sources::signalStable() {
    StateLock lock(mState);
    return stableLocked(mState.inputSource);
}

bool Sources::signalStable(int32_t source) {
    StateLock lock(mState);
    return stableLocked(source);
}

int32_t Sources::route() {
    StateLock lock(mState);
    return mState.dtvRoute;
}

bool Sources::switchRoute(int32_t route) {
    if (route < 0 || route > 3) return false;
    StateLock lock(mState);
    mState.dtvRoute = route;
    return true;
}

int32_t Sources::country() {
    StateLock lock(mState);
    return mState.country;
}

bool Sources::setCountry(int32_t country) {
    if (country < 0 || country > 42) return false;
    StateLock lock(mState);
    mState.country = country;
    return true;
}

void Sources::refuse(int32_t source, bool refused) {
    StateLock lock(mState);
    // An unknown source is ignored without notice.
    if (source >= 0 && source < kSourceCount) mState.faults.refused[source] = refused;
}

bool Sources::refused(int32_t source) {
    StateLock lock(mState);
    return source >= 0 && source < kSourceCount && mState.faults.refused[source];
}

}  // namespace tvsim
