// Channel scans: started by the scan manager, reported step by step through
// the player's events, ending with the lists replaced by what the scenario
// says a scan finds.
#ifndef TVSIM_SCANS_H
#define TVSIM_SCANS_H

#include "TvState.h"

namespace tvsim {

struct AtvScanEvent {
    int32_t percent;
    int32_t frequencyKHz;
    int32_t scannedChannelNum;
    int32_t curScannedChannel;
    bool scanningEnabled;
};

struct DtvScanEvent {
    uint32_t status;
    uint32_t rfChannel;
    uint32_t percent;
    uint32_t tvCount;
    uint32_t radioCount;
    uint32_t dataCount;
    uint32_t signalQuality;
    uint32_t signalStrength;
    uint32_t frequency;
};

struct ScanEvent {
    ScanKind kind = kScanNone;
    AtvScanEvent atv{};
    DtvScanEvent dtv{};
};

constexpr uint32_t kStatusAutotuningProgress = 1;
constexpr uint32_t kStatusScanEnd = 8;

class Scans {
public:
    Scans(TvState& state, const Scenario& scenario) : mState(state), mScenario(scenario) {}

    bool startAtv(int32_t eventIntervalMs, int32_t frequencyStart, int32_t frequencyEnd, int32_t autoScanState);
    void startDtv();
    // False when no scan was running.
    bool stop();
    bool pause(bool paused);
    bool scanning();
    int32_t currentFrequency();

    void setDvbcParam(const DvbcScanParam& param);
    // Scans started from now on are endless or not; not endless also lets a running scan end.
    void setEndless(bool endless);
    // The running scan posts its last event now, a DTV scan's with `status`;
    // false when no scan is running.
    bool endNow(uint32_t status);
    // The kind of the running scan; kScanNone when none runs.
    ScanKind running();

    // Waits until the next progress event of a running scan is due (at most
    // `maxWaitMs`) and gives it; the last one of a scan also fills its list.
    bool waitNextEvent(ScanEvent& event, int maxWaitMs);

private:
    void startLocked(ScanKind kind, int32_t totalSteps);
    ScanEvent eventLocked(int32_t step);
    void finishLocked();

    TvState& mState;
    const Scenario& mScenario;
};

}  // namespace tvsim

#endif
