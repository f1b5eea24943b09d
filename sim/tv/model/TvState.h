// The TV's changing state, kept in memory shared by every service process of
// one simulator, so that with one process per service the five still see
// one TV. Plain data only; every access holds the lock (StateLock).
#ifndef TVSIM_TVSTATE_H
#define TVSIM_TVSTATE_H

#include <stdint.h>

#include <tvsim/Scenario.h>

#include "SharedMutex.h"

namespace tvsim {

struct Channel {
    int32_t number;
    int16_t serviceType;
    char name[kMaxNameLength + 1];
    int32_t frequency;
    bool stable;
    int32_t showAtPoll;  // kInheritShows: the current change setting
};

enum ListId { kAtvList, kDtvList, kListCount };

struct ChannelList {
    int32_t count;
    int32_t tuned;  // where the tuner is
    int32_t shown;  // what the current-program queries report
    int32_t pollsSinceChange;
    int32_t showAt;  // poll at which the pending change shows; kNeverShows: never
    Channel items[kMaxChannels];
};

enum ScanKind { kScanNone, kScanAtv, kScanDtv };

struct ScanState {
    int32_t kind;
    bool running;
    bool paused;
    bool endless;
    int32_t stepsPosted;
    int32_t totalSteps;
    int64_t startMs;  // monotonic clock, shared by all processes of the machine
    int32_t frequencyStart;
    int32_t frequencyEnd;
    int32_t eventIntervalMs;  // as requested; the scenario sets the pace
    int32_t autoScanState;
    bool endNow;         // the next event is the last one, at once
    uint32_t endStatus;  // and a DTV scan's last event has this status
};

struct DvbcScanParam {
    bool set;
    int16_t symbolRate;
    int32_t constellation;
    int32_t nitFrequency;
    int32_t endFrequency;
    int16_t networkId;
    bool persistNitCableInfo;
};

struct FaultState {
    int32_t dieAfter[kServiceCount];  // requests left before the process dies; 0: none planned
    int32_t requests[kServiceCount];
    bool registerNow[kServiceCount];
    bool diedFor[kServiceCount];  // a planned death of the service's process has fired and was not yet reaped
    bool refused[kSourceCount];
    int32_t changeShowsAt;
    bool scanEndless;
};

struct TimelineState {
    int32_t seen[kMaxTimeline];  // requests of the entry's operation so far
    bool due[kMaxTimeline];      // its request has come
    bool done[kMaxTimeline];     // carried out
};

// The --trace-json file, written by every service process.
struct JsonTraceState {
    SharedMutex lock;  // one line at a time, so that a line that fails to go whole can be taken back
    int64_t dropped;   // lines lost since the last one that went whole
};

struct TvState {
    SharedMutex lock;  // its change signal: a scan starts, stops or a service may register
    int32_t inputSource;
    int32_t dtvRoute;
    int32_t country;
    int32_t currentList;
    ChannelList lists[kListCount];
    ScanState scan;
    DvbcScanParam dvbc;
    FaultState faults;
    int32_t clients[kServiceCount];  // connected clients of each service's process
    TimelineState timeline;
    int64_t startMs;  // when the simulator started, on the monotonic clock
    JsonTraceState jsonTrace;
};

// Holds the state's lock. A process that died holding it leaves the state
// as it was; the next holder carries on with it (SharedMutex).
class StateLock {
public:
    explicit StateLock(TvState& state);
    ~StateLock();
    // Waits for notifyChanged() until the monotonic time `untilMs` at the latest.
    void waitChanged(int64_t untilMs);
    void notifyChanged();
    StateLock(const StateLock&) = delete;
    StateLock& operator=(const StateLock&) = delete;

private:
    TvState& mState;
};

// A fresh state in shared memory, set up from the scenario; null on failure.
// Processes forked afterwards share it.
TvState* createSharedState(const Scenario& scenario);

// Replaces a list's channels and puts the tuner on the first one.
void fillList(ChannelList& list, const std::vector<ChannelSpec>& channels);

int64_t monotonicMs();

}  // namespace tvsim

#endif
