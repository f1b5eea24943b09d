/*
 * Runs one simulated channel scan at a time on the shared state, paced by the clock. The start
 * methods reset the scan record; a caller looping on waitNextEvent then collects each step once it
 * is due, with its numbers built by eventLocked, and after the last one finishLocked puts the
 * found channels into the list. Stopping, pausing and ending early change the record under the
 * lock and signal it, which wakes the waiter to look again. Methods named Locked expect the caller
 * to hold the StateLock.
 */
#include "Scans.h"

#include <algorithm>

namespace tvsim {

namespace {

// Both ends count, and the start may lie above the end: a scan from 800000 down to 50000 still
// accepts 50000 and 800000.
bool withinScan(const ChannelSpec& c, const ScanState& scan) {
    const int32_t low = std::min(scan.frequencyStart, scan.frequencyEnd);
    const int32_t high = std::max(scan.frequencyStart, scan.frequencyEnd);
    return c.frequency >= low && c.frequency <= high;
}

std::vector<ChannelSpec> atvFound(const Scenario& s, const ScanState& scan) {
    std::vector<ChannelSpec> found;
    for (const ChannelSpec& c : s.scan.atvFinds) {
        if (withinScan(c, scan)) found.push_back(c);
    }
    return found;
}

size_t atvFoundCount(const Scenario& s, const ScanState& scan) {
    return size_t(std::count_if(s.scan.atvFinds.begin(), s.scan.atvFinds.end(),
                                [&](const ChannelSpec& c) { return withinScan(c, scan); }));
}

// Rounds down, so the count reaches the total only at the last step: 5 finds over 10 steps give 1
// at step 3 and 5 at step 10.
uint32_t share(size_t total, int32_t step, int32_t steps) {
    return uint32_t(total * step / steps);
}

uint32_t dtvCount(const Scenario& s, int16_t serviceType) {
    return uint32_t(std::count_if(s.scan.dtvFinds.begin(), s.scan.dtvFinds.end(),
                                  [&](const ChannelSpec& c) { return c.serviceType == serviceType; }));
}

}  // namespace

// Replaces a scan that is still running, whose list is then not filled. The endless setting is
// copied here, so changing it later reaches this scan only through setEndless.
void Scans::startLocked(ScanKind kind, int32_t totalSteps) {
    ScanState& scan = mState.scan;
    scan.kind = kind;
    scan.running = true;
    scan.paused = false;
    scan.endless = mState.faults.scanEndless;
    scan.stepsPosted = 0;
    scan.totalSteps = totalSteps;
    scan.endNow = false;
    scan.startMs = monotonicMs();
}

bool Scans::startAtv(int32_t eventIntervalMs, int32_t frequencyStart, int32_t frequencyEnd, int32_t autoScanState) {
    StateLock lock(mState);
    const auto& given = mScenario.scan.atvEvents;
    // Scripted events set the number of steps, which keeps step - 1 a valid index in eventLocked.
    // The range is stored after this call but under the same lock, so a waiter cannot see the new
    // scan with the old range.
    startLocked(kScanAtv, given.empty() ? mScenario.scan.atvSteps : int32_t(given.size()));
    mState.scan.eventIntervalMs = eventIntervalMs;
    mState.scan.frequencyStart = frequencyStart;
    mState.scan.frequencyEnd = frequencyEnd;
    mState.scan.autoScanState = autoScanState;
    lock.notifyChanged();
    return true;
}

void Scans::startDtv() {
    StateLock lock(mState);
    const auto& given = mScenario.scan.dtvEvents;
    startLocked(kScanDtv, given.empty() ? mScenario.scan.dtvSteps : int32_t(given.size()));
    lock.notifyChanged();
}

bool Scans::stop() {
    StateLock lock(mState);
    const bool was = mState.scan.running;
    // The list keeps its old channels, since finishLocked is not called.
    mState.scan.running = false;
    lock.notifyChanged();
    return was;
}

// Time spent paused must not count, so resuming moves the start: with 3 steps posted and 100 ms a
// step, a resume at 5000 sets it to 4700 and step 4 falls due at 5100.
bool Scans::pause(bool paused) {
    StateLock lock(mState);
    ScanState& scan = mState.scan;
    if (!scan.running || scan.paused == paused) return false;
    scan.paused = paused;
    // Resumed, the scan goes on from the step it had reached.
    if (!paused) scan.startMs = monotonicMs() - int64_t(scan.stepsPosted) * mScenario.scan.stepMs;
    lock.notifyChanged();
    return true;
}

bool Scans::scanning() {
    StateLock lock(mState);
    return mState.scan.running;
}

int32_t Scans::currentFrequency() {
    StateLock lock(mState);
    if (mState.scan.kind == kScanAtv && mState.scan.running) {
        // Before the first event stepsPosted is 0, which would index the scripted events at -1, so
        // step 1 stands in.
        return eventLocked(std::max(mState.scan.stepsPosted, 1)).atv.frequencyKHz;
    }
    const ChannelList& atv = mState.lists[kAtvList];
    return atv.count > 0 ? atv.items[atv.tuned].frequency : 0;
}

void Scans::setDvbcParam(const DvbcScanParam& param) {
    StateLock lock(mState);
    mState.dvbc = param;
    mState.dvbc.set = true;
}

void Scans::setEndless(bool endless) {
    StateLock lock(mState);
    mState.faults.scanEndless = endless;
    // Turning it on leaves a running scan alone; turning it off releases the last step it was
    // withholding.
    if (!endless && mState.scan.running) mState.scan.endless = false;
    lock.notifyChanged();
}

bool Scans::endNow(uint32_t status) {
    StateLock lock(mState);
    if (!mState.scan.running) return false;
    // This is only a request: the scan counts as running until waitNextEvent picks it up.
    mState.scan.endNow = true;
    mState.scan.endStatus = status;
    lock.notifyChanged();
    return true;
}

ScanKind Scans::running() {
    StateLock lock(mState);
    // The kind outlives its scan, so it means something only together with the running flag.
    return mState.scan.running ? ScanKind(mState.scan.kind) : kScanNone;
}

// Takes steps 1 to totalSteps. Values are computed from the step first, then scripted ones replace
// some of them; the channel counts stay computed.
ScanEvent Scans::eventLocked(int32_t step) {
    const ScanState& scan = mState.scan;
    const int32_t steps = scan.totalSteps;
    ScanEvent e;
    e.kind = ScanKind(scan.kind);
    if (e.kind == kScanAtv) {
        AtvScanEvent& a = e.atv;
        a.percent = 100 * step / steps;
        // The product is widened because a range of 800000 over 5000 steps would reach 4000000000,
        // past int32_t.
        a.frequencyKHz = int32_t(scan.frequencyStart + int64_t(scan.frequencyEnd - scan.frequencyStart) * step / steps);
        a.scannedChannelNum = int32_t(share(atvFoundCount(mScenario, scan), step, steps));
        a.curScannedChannel = a.scannedChannelNum;
        a.scanningEnabled = step < steps;
        if (!mScenario.scan.atvEvents.empty()) {
            const AtvScanStep& given = mScenario.scan.atvEvents[size_t(step - 1)];
            a.percent = given.percent;
            a.frequencyKHz = given.frequency;
            if (given.scanning >= 0) a.scanningEnabled = given.scanning != 0;
        }
        return e;
    }
    DtvScanEvent& d = e.dtv;
    d.status = step < steps ? kStatusAutotuningProgress : kStatusScanEnd;
    // Step 4 of 8 gives channel 45, hence frequency 666000 below.
    d.rfChannel = uint32_t(21 + step * 48 / steps);
    d.percent = uint32_t(100 * step / steps);
    d.tvCount = share(dtvCount(mScenario, kServiceDtvTv), step, steps);
    d.radioCount = share(dtvCount(mScenario, kServiceDtvRadio), step, steps);
    d.dataCount = share(dtvCount(mScenario, kServiceDtvData), step, steps);
    d.signalQuality = 80;
    d.signalStrength = 70;
    d.frequency = 474000 + 8000 * (d.rfChannel - 21);
    if (!mScenario.scan.dtvEvents.empty()) {
        const DtvScanStep& given = mScenario.scan.dtvEvents[size_t(step - 1)];
        d.percent = uint32_t(given.percent);
        d.frequency = uint32_t(given.frequency);
        if (given.status >= 0) d.status = uint32_t(given.status);
    }
    return e;
}

void Scans::finishLocked() {
    ScanState& scan = mState.scan;
    scan.running = false;
    if (scan.kind == kScanAtv) fillList(mState.lists[kAtvList], atvFound(mScenario, scan));
    if (scan.kind == kScanDtv) fillList(mState.lists[kDtvList], mScenario.scan.dtvFinds);
}

bool Scans::waitNextEvent(ScanEvent& event, int maxWaitMs) {
    StateLock lock(mState);
    const int64_t giveUp = monotonicMs() + maxWaitMs;
    for (;;) {
        ScanState& scan = mState.scan;
        // Tested before pause and due time, so it ends even a paused or endless scan at once.
        if (scan.running && scan.endNow) {
            scan.stepsPosted = scan.totalSteps;
            event = eventLocked(scan.totalSteps);
            if (event.kind == kScanDtv) event.dtv.status = scan.endStatus;
            finishLocked();
            return true;
        }
        const int32_t next = scan.stepsPosted + 1;
        // An endless scan withholds only its last step: of 10 steps it posts 9, then waits.
        const bool due = scan.running && !scan.paused && (next < scan.totalSteps || !scan.endless);
        const int64_t dueMs = scan.startMs + int64_t(next) * mScenario.scan.stepMs;
        const int64_t now = monotonicMs();
        // A due event wins over the time-out, even with maxWaitMs 0. A late caller gets one step
        // per call, with none skipped.
        if (due && now >= dueMs) {
            scan.stepsPosted = next;
            event = eventLocked(next);
            if (next == scan.totalSteps) finishLocked();
            return true;
        }
        if (now >= giveUp) return false;
        // The lock is released during this sleep, so the loop reads the whole scan afresh.
        lock.waitChanged(due ? std::min(dueMs, giveUp) : giveUp);
    }
}

}  // namespace tvsim
