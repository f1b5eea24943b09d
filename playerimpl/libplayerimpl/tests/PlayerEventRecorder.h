/*
 * Gives tests a receiver that turns calls of many shapes into one list of comparable entries. Each
 * override passes its own name and its arguments, widened to int64_t, to record, either directly
 * or through a helper that first reads the struct behind ext1. The entry is appended under a lock
 * and waiting threads are woken, so calls may arrive on another thread than the test's. The test
 * side blocks in waitFor until enough entries are there and takes a copy with events. Entries keep
 * their order of arrival and are not cleared, so a fresh count needs a fresh recorder.
 */
#ifndef PLAYERIMPL_TESTS_PLAYEREVENTRECORDER_H
#define PLAYERIMPL_TESTS_PLAYEREVENTRECORDER_H

// Records every player event by the name of the operation it reached, with
// its values; a record event is read through its pointer while the call
// lasts. BASE is the callback stub or the listener: both have the same
// operations. A test waits for a number of events.

#include <stdint.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include <playerimpl/PlayerImplEvents.h>
#include <playerimpl/PlayerImplListener.h>

#include <wire/Wire.h>

namespace playertest {

// One received call. The values have the same form and order as EventCase::payload, so the two
// compare directly; for a record event they are the fields read out, not the address.
struct RecordedEvent {
    std::string operation;
    wire::Items values;
};

// BASE has to declare these operations as virtual with the same parameters: override turns a
// signature that has drifted apart into a compile error instead of a call that goes unrecorded. A
// new event needs an override here whose string equals the operation in its table row.
template <typename BASE>
class PlayerEventRecorder : public BASE {
public:
    // Here the event number is itself one of the values: notify(1, -1, 1000) is recorded as the
    // three words 1, -1 and 1000.
    void notify(int32_t nEvt, int32_t ext1, int32_t ext2) override { record("notify", {nEvt, ext1, ext2}); }
    void PostEvent_ChannelNameReady(int32_t ext1, int32_t ext2) override {
        record("PostEvent_ChannelNameReady", {ext1, ext2});
    }
    // ext1 is an address that need not outlive the call, so the helper copies the fields before
    // returning. Recording ext1 itself would store a pointer that no table row could predict.
    void PostEvent_AtvAutoTuning(intptr_t ext1, int32_t ext2) override {
        atvScan("PostEvent_AtvAutoTuning", ext1, ext2);
    }
    void PostEvent_ManualTuning(intptr_t ext1, int32_t ext2) override {
        atvScan("PostEvent_ManualTuning", ext1, ext2);
    }
    void PostEvent_DtvAutoTuning(intptr_t ext1, int32_t ext2) override {
        dtvScan("PostEvent_DtvAutoTuning", ext1, ext2);
    }
    void PostEvent_ProgramInfoReady(int32_t ext1, int32_t ext2) override {
        record("PostEvent_ProgramInfoReady", {ext1, ext2});
    }
    void PostEvent_SignalLock(int32_t ext1, int32_t ext2) override { record("PostEvent_SignalLock", {ext1, ext2}); }
    void PostEvent_SignalUnlock(int32_t ext1, int32_t ext2) override {
        record("PostEvent_SignalUnlock", {ext1, ext2});
    }
    void PostEvent_PopupDialog(int32_t ext1, int32_t ext2) override { record("PostEvent_PopupDialog", {ext1, ext2}); }
    void PostEvent_ScreenSaverMode(int32_t ext1, int32_t ext2) override {
        record("PostEvent_ScreenSaverMode", {ext1, ext2});
    }
    void PostEvent_CiLoadCredentialFail(int32_t ext1, int32_t ext2) override {
        record("PostEvent_CiLoadCredentialFail", {ext1, ext2});
    }
    void PostEvent_EpgTimerSimulcast(int32_t ext1, int32_t ext2) override {
        record("PostEvent_EpgTimerSimulcast", {ext1, ext2});
    }
    void PostEvent_HbbtvStatusMode(int32_t ext1, int32_t ext2) override {
        record("PostEvent_HbbtvStatusMode", {ext1, ext2});
    }
    void PostEvent_Mheg5StatusMode(int32_t ext1, int32_t ext2) override {
        record("PostEvent_Mheg5StatusMode", {ext1, ext2});
    }
    void PostEvent_Mheg5ReturnKey(int32_t ext1, int32_t ext2) override {
        record("PostEvent_Mheg5ReturnKey", {ext1, ext2});
    }
    void PostEvent_OadHandler(int32_t ext1, int32_t ext2) override { record("PostEvent_OadHandler", {ext1, ext2}); }
    void PostEvent_OadDownload(int32_t ext1, int32_t ext2) override { record("PostEvent_OadDownload", {ext1, ext2}); }
    // ext1 is as wide as a pointer but is recorded as it comes, because here it holds the number
    // and not an address: the expected entry for code 18 is 5000 and 18. The other PVR events with
    // an intptr_t follow the same rule, unlike the scan and HbbTV records.
    void PostEvent_PvrPlaybackTime(intptr_t ext1, int32_t ext2) override {
        record("PostEvent_PvrPlaybackTime", {ext1, ext2});
    }
    void PostEvent_PvrPlaybackSpeedChange(int32_t ext1, int32_t ext2) override {
        record("PostEvent_PvrPlaybackSpeedChange", {ext1, ext2});
    }
    void PostEvent_PvrRecordTime(intptr_t ext1, int32_t ext2) override {
        record("PostEvent_PvrRecordTime", {ext1, ext2});
    }
    void PostEvent_PvrRecordSize(intptr_t ext1, int32_t ext2) override {
        record("PostEvent_PvrRecordSize", {ext1, ext2});
    }
    void PostEvent_PvrRecordStop(int32_t ext1, int32_t ext2) override {
        record("PostEvent_PvrRecordStop", {ext1, ext2});
    }
    void PostEvent_PvrPlaybackStop(int32_t ext1, int32_t ext2) override {
        record("PostEvent_PvrPlaybackStop", {ext1, ext2});
    }
    void PostEvent_PvrPlaybackBegin(int32_t ext1, int32_t ext2) override {
        record("PostEvent_PvrPlaybackBegin", {ext1, ext2});
    }
    void PostEvent_PvrTimeshiftBefore(intptr_t ext1, int32_t ext2) override {
        record("PostEvent_PvrTimeshiftBefore", {ext1, ext2});
    }
    void PostEvent_PvrTimeshiftAfter(intptr_t ext1, int32_t ext2) override {
        record("PostEvent_PvrTimeshiftAfter", {ext1, ext2});
    }
    void PostEvent_OverRun(int32_t ext1, int32_t ext2) override { record("PostEvent_OverRun", {ext1, ext2}); }
    void PostEvent_UsbRemoved(int32_t ext1, int32_t ext2) override { record("PostEvent_UsbRemoved", {ext1, ext2}); }
    void PostEvent_CiPlusProtection(int32_t ext1, int32_t ext2) override {
        record("PostEvent_CiPlusProtection", {ext1, ext2});
    }
    void PostEvent_ParentalControl(int32_t ext1, int32_t ext2) override {
        record("PostEvent_ParentalControl", {ext1, ext2});
    }
    void PostEvent_AlwaysTimeshiftProgramReady(int32_t ext1, int32_t ext2) override {
        record("PostEvent_AlwaysTimeshiftProgramReady", {ext1, ext2});
    }
    void PostEvent_AlwaysTimeShiftProgramNotReady(int32_t ext1, int32_t ext2) override {
        record("PostEvent_AlwaysTimeShiftProgramNotReady", {ext1, ext2});
    }
    void PostEvent_PvrCiPlusRetentionLimit(intptr_t ext1, int32_t ext2) override {
        record("PostEvent_PvrCiPlusRetentionLimit", {ext1, ext2});
    }
    void PostEvent_AutoUpdateScan(int32_t ext1, int32_t ext2) override {
        record("PostEvent_AutoUpdateScan", {ext1, ext2});
    }
    void PostEvent_TsChange(int32_t ext1, int32_t ext2) override { record("PostEvent_TsChange", {ext1, ext2}); }
    void PostEvent_PopupScanDialogLossSignal(int32_t ext1, int32_t ext2) override {
        record("PostEvent_PopupScanDialogLossSignal", {ext1, ext2});
    }
    void PostEvent_PopupScanDialogNewMultiplex(int32_t ext1, int32_t ext2) override {
        record("PostEvent_PopupScanDialogNewMultiplex", {ext1, ext2});
    }
    void PostEvent_PopupScanDialogFreqChange(int32_t ext1, int32_t ext2) override {
        record("PostEvent_PopupScanDialogFreqChange", {ext1, ext2});
    }
    void PostEvent_RctPresence(int32_t ext1, int32_t ext2) override { record("PostEvent_RctPresence", {ext1, ext2}); }
    void PostEvent_ChangeTtxStatus(int32_t ext1, int32_t ext2) override {
        record("PostEvent_ChangeTtxStatus", {ext1, ext2});
    }
    void PostEvent_PriComponentMissing(int32_t ext1, int32_t ext2) override {
        record("PostEvent_PriComponentMissing", {ext1, ext2});
    }
    void PostEvent_AudioModeChange(int32_t ext1, int32_t ext2) override {
        record("PostEvent_AudioModeChange", {ext1, ext2});
    }
    void PostEvent_Mheg5EventHandler(int32_t ext1, int32_t ext2) override {
        record("PostEvent_Mheg5EventHandler", {ext1, ext2});
    }
    void PostEvent_OadTimeOut(int32_t ext1, int32_t ext2) override { record("PostEvent_OadTimeOut", {ext1, ext2}); }
    void PostEvent_GingaStatusMode(int32_t ext1, int32_t ext2) override {
        record("PostEvent_GingaStatusMode", {ext1, ext2});
    }
    void PostEvent_HbbtvEvent(intptr_t ext1, int32_t ext2) override { hbbtv("PostEvent_HbbtvEvent", ext1, ext2); }
    void PostEvent_EpgUpdateList(int32_t ext1, int32_t ext2) override {
        record("PostEvent_EpgUpdateList", {ext1, ext2});
    }
    void PostEvent_4k2kHDMIDisablePip(int32_t ext1, int32_t ext2) override {
        record("PostEvent_4k2kHDMIDisablePip", {ext1, ext2});
    }
    void PostEvent_4k2kHDMIDisablePop(int32_t ext1, int32_t ext2) override {
        record("PostEvent_4k2kHDMIDisablePop", {ext1, ext2});
    }
    void PostEvent_4k2kHDMIDisableDualView(int32_t ext1, int32_t ext2) override {
        record("PostEvent_4k2kHDMIDisableDualView", {ext1, ext2});
    }
    void PostEvent_4k2kHDMIDisableTravelingMode(int32_t ext1, int32_t ext2) override {
        record("PostEvent_4k2kHDMIDisableTravelingMode", {ext1, ext2});
    }
    void PostEvent_OPRefreshQuery(int32_t ext1, int32_t ext2) override {
        record("PostEvent_OPRefreshQuery", {ext1, ext2});
    }
    void PostEvent_OPServiceList(int32_t ext1, int32_t ext2) override {
        record("PostEvent_OPServiceList", {ext1, ext2});
    }
    void PostEvent_ExitOPServiceList(int32_t ext1, int32_t ext2) override {
        record("PostEvent_ExitOPServiceList", {ext1, ext2});
    }
    void PostEvent_Emerency_Alert(int32_t ext1, int32_t ext2) override {
        record("PostEvent_Emerency_Alert", {ext1, ext2});
    }
    void PostEvent_DtvChannelInfoUpdate(int32_t ext1, int32_t ext2) override {
        record("PostEvent_DtvChannelInfoUpdate", {ext1, ext2});
    }
    // Narrow arguments widen without a change of value: uint8_t 255 stays 255, int16_t -1 stays
    // -1, and a bool becomes 1 or 0. The true in the row for code 57 is therefore compared as the
    // word 1.
    void PostEvent_SigalChangeLock(uint8_t win, uint8_t status, int16_t width, int16_t height,
                                   int16_t framerate, bool interlace) override {
        record("PostEvent_SigalChangeLock", {win, status, width, height, framerate, interlace});
    }
    void PostEvent_SigalChangeUnlock(uint8_t win, uint8_t status, int16_t width, int16_t height,
                                     int16_t framerate, bool interlace) override {
        record("PostEvent_SigalChangeUnlock", {win, status, width, height, framerate, interlace});
    }
    // The mode is unsigned, so 0xFFFFFFFF is recorded as 4294967295 and not as -1, which matches
    // the 0xFFFFFFFFLL in the table.
    void PostEvent_3DFormatChange(uint32_t u32Mode) override { record("PostEvent_3DFormatChange", {u32Mode}); }
    void PostEvent_ATVScanStatusNotify(uint8_t status, uint32_t freq, uint16_t video_std,
                                       uint16_t audio_std) override {
        record("PostEvent_ATVScanStatusNotify", {status, freq, video_std, audio_std});
    }
    void PostEvent_PlayerNotify(int32_t wParam, int32_t lParam) override {
        record("PostEvent_PlayerNotify", {wParam, lParam});
    }
    // A uint8_t above 127 keeps its value: 200 is recorded as 200, where a signed byte would give
    // -56.
    void PostEvent_4K2K_PlayType(uint8_t type) override { record("PostEvent_4K2K_PlayType", {type}); }
    // Blocks until at least count events have been recorded since construction, and returns false
    // if that has not happened within timeoutMs. The count is a total: to wait for two more after
    // three have come, ask for five. It returns at once if the number is already reached.
    bool waitFor(size_t count, int timeoutMs = 20000) {
        std::unique_lock<std::mutex> lock(mLock);
        // The wait releases the lock, which lets record get in. The predicate is checked before
        // the first wait and after a wakeup, so an event that came earlier is not missed and a
        // spurious wakeup does not end the wait.
        return mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return mEvents.size() >= count; });
    }

    // Returns a copy made under the lock, so the caller can go through it while further events
    // arrive; those appear in the next copy.
    std::vector<RecordedEvent> events() {
        std::lock_guard<std::mutex> lock(mLock);
        return mEvents;
    }

protected:
    // The braced list refuses narrowing, so an argument type whose values do not all fit int64_t,
    // such as uint64_t, fails to compile instead of being cut.
    void record(const char* operation, std::initializer_list<int64_t> values) {
        wire::Items items;
        for (const int64_t v : values) items.push_back(wire::W(v));
        // Taken after the items are built, so the lock covers just the append and the wakeup.
        std::lock_guard<std::mutex> lock(mLock);
        mEvents.push_back({operation, items});
        // Threads may be waiting for different counts; waking a single one could pick a thread
        // whose count is not reached yet while another stays asleep.
        mChanged.notify_all();
    }

private:
    // Needs ext1 to be the address of a live stAtvEventScan. The five fields and then ext2 must
    // keep the order of the table's payload, since the lists are compared by position.
    void atvScan(const char* operation, intptr_t ext1, int32_t ext2) {
        const auto& s = *reinterpret_cast<const android::stAtvEventScan*>(ext1);
        record(operation, {s.u8Percent, s.u32FrequencyKHz, s.u16ScannedChannelNum, s.u16CurScannedChannel,
                           s.bIsScaningEnable, ext2});
    }

    void dtvScan(const char* operation, intptr_t ext1, int32_t ext2) {
        const auto& s = *reinterpret_cast<const android::stDtvEventScan*>(ext1);
        record(operation, {s.enScanStatus, s.u8CurrRFCh, s.u8ScanPercentageNum, s.u16DTVSrvCount, s.u16RadioSrvCount,
                           s.u16DataSrvCount, s.u16SignalQuality, s.u16SignalStrength, s.u32CurrFrequency,
                           s.u32UsrData, ext2});
    }

    void hbbtv(const char* operation, intptr_t ext1, int32_t ext2) {
        const auto& s = *reinterpret_cast<const android::stHbbtvEventInfo*>(ext1);
        // A braced list cannot take a whole array, so the ten parameters are named one by one;
        // with the event word before them and ext2 after them the entry has twelve values.
        const uint32_t* p = s.aU32Param;
        record(operation, {s.eEvent, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], ext2});
    }

    // Guards mEvents, which the delivering thread and the test's thread may touch at the same
    // time; hold it for any read or change of the list.
    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<RecordedEvent> mEvents;
};

// The listener has one slot more, which the facade raises itself.
class PlayerListenerRecorder : public PlayerEventRecorder<android::PlayerImplListener> {
public:
    // The event table has no row for this operation, so the table-driven tests do not post it. It
    // joins the same list through the protected record and counts towards waitFor like the others.
    void PostEvent_QvServiceDeadth(int32_t ext1, int32_t ext2) override {
        record("PostEvent_QvServiceDeadth", {ext1, ext2});
    }
};

}  // namespace playertest

#endif
