/*
 * Stands in for the remote end of the connection in tests. Each override passes its inputs to
 * script and, where it has a result, takes that from the script's queued answers; answer() does
 * both for the plain cases. take() and fill() spell out an AtvProgramData, while takeRest() and
 * passThroughReply() serve the two operations that work on raw parcels. Since one script is
 * shared, a case must queue its answers in the order in which calls and their out-fields consume
 * them.
 */
#ifndef SCANMANAGERIMPL_TESTS_FAKESCANMANAGERIMPL_H
#define SCANMANAGERIMPL_TESTS_FAKESCANMANAGERIMPL_H

// A scan manager service that records what each operation is handed and
// answers from the case's script. Records are taken and filled field by
// field in their wire order, written out here independently of the library.

#include <scanmanagerimpl/IScanManagerImpl.h>

#include <wire/Wire.h>

namespace android {

class FakeScanManagerImpl : public BnScanManagerImpl {
public:
    wire::Script script;

    // got() is called even with no values, so that the operation still reaches the script.
    void disconnect() override { script.got(); }
    bool getSmartScanMode() override { return answer<bool>(); }
    bool isScanning() override { return answer<bool>(); }
    void setSmartScanMode(bool smartScanMode) override { script.got(smartScanMode); }
    bool UpdateSameProgram(bool bSaveFlag) override { return answer<bool>(bSaveFlag); }
    bool setAutoTuningEnd() override { return answer<bool>(); }
    bool setAutoTuningPause() override { return answer<bool>(); }
    bool setAutoTuningResume() override { return answer<bool>(); }
    bool setAutoTuningStart(int32_t eventIntervalMs, int32_t frequencyStart, int32_t frequencyEnds,
                            int32_t autoScanState) override {
        return answer<bool>(eventIntervalMs, frequencyStart, frequencyEnds, autoScanState);
    }
    void setManualTuningEnd() override { script.got(); }
    bool setManualTuningStart(int32_t eEventIntervalMs, int32_t frequency, int32_t eMode) override {
        return answer<bool>(eEventIntervalMs, frequency, eMode);
    }
    void startNtscDirectTune(int32_t majorNo, int32_t minorNo) override { script.got(majorNo, minorNo); }
    int32_t getCurrentFrequency() override { return answer<int32_t>(); }
    int32_t getAtvProgramInfo(int32_t command, int32_t programNo) override {
        return answer<int32_t>(command, programNo);
    }
    bool setAtvProgramInfo(int32_t command, int32_t programNo, int32_t parameter) override {
        return answer<bool>(command, programNo, parameter);
    }
    void getAtvStationName(int32_t programNo, String8& stationName) override {
        script.got(programNo);
        // Checked before the assignment, which would hide any content that had been carried over.
        // The string has to arrive empty here even if the caller's was not.
        script.expectEmptyOut(stationName);
        stationName = script.next<String8>();
    }
    bool setAtvStationName(int32_t programNo, const String8& stationName) override {
        return answer<bool>(programNo, stationName);
    }
    int32_t getProgramControl(int32_t command, int32_t programNo, int32_t param3) override {
        return answer<int32_t>(command, programNo, param3);
    }
    bool setProgramControl(int32_t command, int32_t programNo, int32_t param3) override {
        return answer<bool>(command, programNo, param3);
    }
    int32_t commondCmd(int32_t command, int32_t programNo, int32_t param3) override {
        return answer<int32_t>(command, programNo, param3);
    }
    void getAtvProgramMiscInfo(int32_t programNo, AtvProgramData& atvdata) override {
        script.got(programNo);
        script.expectEmptyOut(atvdata.name);
        fill(atvdata);
    }
    bool setAtvProgramMiscInfo(int32_t programNo, const AtvProgramData& atvdata) override {
        script.got(programNo);
        // Recorded field by field after programNo, so the expected list holds the number first,
        // then the record in wire order.
        take(atvdata);
        return script.next<bool>();
    }
    int32_t getNtscAntenna() override { return answer<int32_t>(); }
    bool setNtscAntenna(int32_t antenna) override { return answer<bool>(antenna); }
    bool connectDatabase(int32_t db) override { return answer<bool>(db); }
    // The script gives the count to store and then one (name, id) pair per
    // entry it fills, which may be fewer than the count says.
    void getRegionNetworks(DtvNetworkRegionInfo& infoOut) override {
        script.got();
        EXPECT_EQ(infoOut.networkRegionsCount, 0) << "the out-record starts empty";
        // Stored as scripted, without a bound, so a case can hand the library a count that is
        // negative or too large.
        infoOut.networkRegionsCount = script.next<int16_t>();
        // Each round uses two answers, so they must come in pairs. With a count of 5 and two
        // pairs, entries 0 and 1 are filled and the count stays 5. The loop runs until the script
        // is used up or the array is full, so answers for a later call must not be queued behind
        // the pairs.
        for (int i = 0; script.unused() > 0 && i < kMaxNetworkRegions; ++i) {
            infoOut.dtvNetworkRegion[i].NetworkName = script.next<String8>();
            infoOut.dtvNetworkRegion[i].NetworkID = script.next<int16_t>();
        }
    }
    bool pauseScan() override { return answer<bool>(); }
    bool resumeScan() override { return answer<bool>(); }
    bool setBandwidth(int32_t enRfChannelBandwidth) override { return answer<bool>(enRfChannelBandwidth); }
    void startAutoScan() override { script.got(); }
    void startAutoUpdateScan() override { script.got(); }
    bool startFullScan() override { return answer<bool>(); }
    bool startManualScan() override { return answer<bool>(); }
    void startStandbyScan() override { script.got(); }
    bool stopScan() override { return answer<bool>(); }
    // Pass-through: takes every Int32 left in the request, answers with the
    // scripted words and the scripted status.
    status_t _getRegionInfo(const Parcel& request, Parcel* reply) override {
        takeRest(request);
        return passThroughReply<status_t>(reply);
    }
    int32_t getDefaultHomingChannelFrequency() override { return answer<int32_t>(); }
    int32_t getDefaultNetworkId() override { return answer<int32_t>(); }
    void setCableOperator(int32_t op) override { script.got(op); }
    bool setScanParam(int16_t symbolRate, int32_t enConstellation, int32_t nitFrequency, int32_t endFrequncy,
                      int16_t networkID, bool bEnPersistNitCableInfo) override {
        // answer() deduces each input's type, so symbolRate and networkID are handed to the script
        // as int16_t and the flag as bool.
        return answer<bool>(symbolRate, enConstellation, nitFrequency, endFrequncy, networkID, bEnPersistNitCableInfo);
    }
    bool startQuickScan() override { return answer<bool>(); }
    bool resolveConflictLcn() override { return answer<bool>(); }
    bool setRegion(const String8& countryCode, int16_t primaryRegion, int16_t secondaryRegion,
                   int16_t tertiary) override {
        return answer<bool>(countryCode, primaryRegion, secondaryRegion, tertiary);
    }
    void setDebugMode(bool mode) override { script.got(mode); }
    bool setDvbsScanParam(const Parcel& request, Parcel* reply) override {
        // Takes the same steps as _getRegionInfo(); only the type of the scripted result differs,
        // so a case queues a bool here and a status there.
        takeRest(request);
        return passThroughReply<bool>(reply);
    }

    // What a pass-through operation writes before its result.
    wire::Items passThroughWords;

private:
    // R appears only in the return type, so each caller has to name it. The inputs are recorded
    // before the answer is taken, and the queued answer must suit R.
    template <typename R, typename... T>
    R answer(const T&... inputs) {
        script.got(inputs...);
        return script.next<R>();
    }

    // The pages go one by one between finetune and name. This order is itself the expectation, so
    // it should change only when the wire format is meant to change.
    void take(const AtvProgramData& d) {
        script.got(d.finetune);
        for (const int16_t page : d.listPage) script.got(page);
        script.got(d.name, d.pll, d.sort);
        const AtvMisc& m = d.misc;
        script.got(m.bIsAutoColorSystem, m.eAudioMode, m.eAudioStandard, m.eMedium, m.eVideoStandard,
                   m.eVolumeCompensation, m.isAutoFrequencyTuning, m.isDirectTuned, m.isDualAudioSelected, m.isHide,
                   m.isLock, m.isRealtimeAudioDetectionEnabled, m.isSkip, m.u8AutoFrequencyTuningOffset,
                   m.u8ChannelNumber, m.u8Favorite, m.unused);
    }

    // Needs one answer per field, in the same order as take(). The loop variable is a reference,
    // since a copy would leave listPage unchanged.
    void fill(AtvProgramData& d) {
        d.finetune = script.next<int8_t>();
        for (int16_t& page : d.listPage) page = script.next<int16_t>();
        d.name = script.next<String8>();
        d.pll = script.next<int32_t>();
        d.sort = script.next<int16_t>();
        AtvMisc& m = d.misc;
        m.bIsAutoColorSystem = script.next<bool>();
        m.eAudioMode = script.next<int8_t>();
        m.eAudioStandard = script.next<int8_t>();
        m.eMedium = script.next<bool>();
        m.eVideoStandard = script.next<int8_t>();
        m.eVolumeCompensation = script.next<int8_t>();
        m.isAutoFrequencyTuning = script.next<bool>();
        m.isDirectTuned = script.next<bool>();
        m.isDualAudioSelected = script.next<int8_t>();
        m.isHide = script.next<bool>();
        m.isLock = script.next<bool>();
        m.isRealtimeAudioDetectionEnabled = script.next<bool>();
        m.isSkip = script.next<bool>();
        m.u8AutoFrequencyTuningOffset = script.next<int16_t>();
        m.u8ChannelNumber = script.next<int16_t>();
        m.u8Favorite = script.next<int8_t>();
        m.unused = script.next<int8_t>();
    }

    // Starts at the parcel's current read position and stops when fewer than four bytes are left:
    // 12 bytes give three values.
    void takeRest(const Parcel& request) {
        script.got();
        while (request.dataAvail() >= sizeof(int32_t)) script.got(request.readInt32());
    }

    // The words go into the reply parcel, while the result is returned by the override itself.
    // passThroughWords is not used up, so it stays in force for later calls until a case changes
    // it.
    template <typename R>
    R passThroughReply(Parcel* reply) {
        wire::append(*reply, passThroughWords);
        return script.next<R>();
    }
};

}  // namespace android

#endif
