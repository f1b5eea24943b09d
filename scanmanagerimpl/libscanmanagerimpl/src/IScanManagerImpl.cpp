/*
 * Gives a client the interface's methods as remote calls: an override packs its arguments into a
 * transaction with the matching code and unpacks the reply. The shared proxy base marshals from
 * the argument types and the result type named in angle brackets, so these have to mirror what the
 * stub reads and writes. Region networks are read by hand to fill the caller's own record, and two
 * requests forward parcels the caller built. The macro at the end supplies asInterface, through
 * which clients get one of these objects.
 */
#include <scanmanagerimpl/IScanManagerImpl.h>

#include <serviceclient/Proxy.h>
#include <serviceclient/Trace.h>

namespace android {

using serviceclient::traceLine;

// Every request but disconnect and setDebugMode prints its "Send" line.
class BpScanManagerImpl : public serviceclient::Proxy<IScanManagerImpl> {
public:
    explicit BpScanManagerImpl(const sp<IBinder>& impl) : Proxy(impl) {}

    void disconnect() override { call(DISCONNECT); }
    bool getSmartScanMode() override {
        // The string serves the trace line and the constant selects the request, and nothing ties
        // the two together, so a new method copied from this one must change both. The bool in
        // angle brackets is the type read from the reply.
        return callTraced<bool>("SCANMANAGER_GET_SMART_SCAN_MODE", SCANMANAGER_GET_SMART_SCAN_MODE);
    }
    bool isScanning() override { return callTraced<bool>("SCANMANAGER_IS_SCANNING", SCANMANAGER_IS_SCANNING); }
    void setSmartScanMode(bool smartScanMode) override {
        callTraced("SCANMANAGER_SET_SMART_SCAN_MODE", SCANMANAGER_SET_SMART_SCAN_MODE, smartScanMode);
    }
    bool UpdateSameProgram(bool bSaveFlag) override {
        return callTraced<bool>("DVBSCANMANAGER_UPDATE_SAME_PROGRAM", DVBSCANMANAGER_UPDATE_SAME_PROGRAM, bSaveFlag);
    }
    bool setAutoTuningEnd() override {
        return callTraced<bool>("ATVSCANMANAGER_AUTO_TUNING_END", ATVSCANMANAGER_AUTO_TUNING_END);
    }
    bool setAutoTuningPause() override {
        return callTraced<bool>("ATVSCANMANAGER_AUTO_TUNING_PAUSE", ATVSCANMANAGER_AUTO_TUNING_PAUSE);
    }
    bool setAutoTuningResume() override {
        return callTraced<bool>("ATVSCANMANAGER_AUTO_TUNING_RESUME", ATVSCANMANAGER_AUTO_TUNING_RESUME);
    }
    bool setAutoTuningStart(int32_t eventIntervalMs, int32_t frequencyStart, int32_t frequencyEnds,
                            int32_t autoScanState) override {
        // The arguments go into the parcel in the order listed, and the stub reads them back by
        // the signature of setAutoTuningStart. All four are int32_t, so two swapped by mistake
        // would still compile and decode, only with the wrong meaning.
        return callTraced<bool>("ATVSCANMANAGER_AUTO_TUNING_START", ATVSCANMANAGER_AUTO_TUNING_START, eventIntervalMs,
                                frequencyStart, frequencyEnds, autoScanState);
    }
    void setManualTuningEnd() override {
        callTraced("ATVSCANMANAGER_MANUAL_TUNING_END", ATVSCANMANAGER_MANUAL_TUNING_END);
    }
    bool setManualTuningStart(int32_t eEventIntervalMs, int32_t frequency, int32_t eMode) override {
        return callTraced<bool>("ATVSCANMANAGER_MANUAL_TUNING_START", ATVSCANMANAGER_MANUAL_TUNING_START,
                                eEventIntervalMs, frequency, eMode);
    }
    void startNtscDirectTune(int32_t majorNo, int32_t minorNo) override {
        callTraced("ATVSCANMANAGER_START_NTSC_DIRECT_TUNE", ATVSCANMANAGER_START_NTSC_DIRECT_TUNE, majorNo, minorNo);
    }
    int32_t getCurrentFrequency() override {
        return callTraced<int32_t>("ATVSCANMANAGER_GET_CURRENT_FREQ", ATVSCANMANAGER_GET_CURRENT_FREQ);
    }
    int32_t getAtvProgramInfo(int32_t command, int32_t programNo) override {
        return callTraced<int32_t>("ATVSCANMANAGER_GET_PROG_INFO", ATVSCANMANAGER_GET_PROG_INFO, command, programNo);
    }
    bool setAtvProgramInfo(int32_t command, int32_t programNo, int32_t parameter) override {
        return callTraced<bool>("ATVSCANMANAGER_SET_PROG_INFO", ATVSCANMANAGER_SET_PROG_INFO, command, programNo,
                                parameter);
    }
    void getAtvStationName(int32_t programNo, String8& stationName) override {
        // Assigned from the reply, so the caller's string is replaced whole and its old content is
        // not sent; an empty name in the reply empties it.
        stationName =
                callTraced<String8>("ATVSCANMANAGER_GET_STATION_NAME", ATVSCANMANAGER_GET_STATION_NAME, programNo);
    }
    bool setAtvStationName(int32_t programNo, const String8& stationName) override {
        return callTraced<bool>("ATVSCANMANAGER_SET_STATION_NAME", ATVSCANMANAGER_SET_STATION_NAME, programNo,
                                stationName);
    }
    int32_t getProgramControl(int32_t command, int32_t programNo, int32_t param3) override {
        return callTraced<int32_t>("ATVSCANMANAGER_GET_PROG_CTRL", ATVSCANMANAGER_GET_PROG_CTRL, command, programNo,
                                   param3);
    }
    bool setProgramControl(int32_t command, int32_t programNo, int32_t param3) override {
        return callTraced<bool>("ATVSCANMANAGER_SET_PROG_CTRL", ATVSCANMANAGER_SET_PROG_CTRL, command, programNo,
                                param3);
    }
    int32_t commondCmd(int32_t command, int32_t programNo, int32_t param3) override {
        return callTraced<int32_t>("ATVSCANMANAGER_COMMOND_CMD", ATVSCANMANAGER_COMMOND_CMD, command, programNo,
                                   param3);
    }
    void getAtvProgramMiscInfo(int32_t programNo, AtvProgramData& atvdata) override {
        // The whole record is built from the reply and then assigned, so no field of the caller's
        // record survives. That differs from getRegionNetworks, which reads into the record in
        // place.
        atvdata = callTraced<AtvProgramData>("ATVSCANMANAGER_GET_PROG_MISC_INFO", ATVSCANMANAGER_GET_PROG_MISC_INFO,
                                             programNo);
    }
    bool setAtvProgramMiscInfo(int32_t programNo, const AtvProgramData& atvdata) override {
        // The record travels in the order writeRecord defines, finetune first and misc last, so a
        // new field needs a place in both writeRecord and readRecord.
        return callTraced<bool>("ATVSCANMANAGER_SET_PROG_MISC_INFO", ATVSCANMANAGER_SET_PROG_MISC_INFO, programNo,
                                atvdata);
    }
    int32_t getNtscAntenna() override {
        return callTraced<int32_t>("ATVSCANMANAGER_GETNTSCANTENNA", ATVSCANMANAGER_GETNTSCANTENNA);
    }
    bool setNtscAntenna(int32_t antenna) override {
        return callTraced<bool>("ATVSCANMANAGER_SETNTSCANTENNA", ATVSCANMANAGER_SETNTSCANTENNA, antenna);
    }
    bool connectDatabase(int32_t db) override {
        return callTraced<bool>("ATVSCANMANAGER_CONNECTDATABASE", ATVSCANMANAGER_CONNECTDATABASE, db);
    }

    // Read into the caller's record: entries past the count keep what they held.
    void getRegionNetworks(DtvNetworkRegionInfo& infoOut) override {
        // Done by hand instead of through callTraced, which would return a new record and
        // overwrite all 254 entries on assignment. The trace line must then be printed here as
        // well.
        traceLine("Send ", "DTVSCANMANAGER_GET_REGION_NETWORKS");
        Parcel reply;
        send(DTVSCANMANAGER_GET_REGION_NETWORKS, reply);
        // Say the record holds 5 networks and the reply names 3: entries 0 to 2 and the count are
        // overwritten, while 3 and 4 keep their old values but no longer count as valid.
        readRecord(reply, infoOut);
    }

    bool pauseScan() override { return callTraced<bool>("DTVSCANMANAGER_PAUSE_SCAN", DTVSCANMANAGER_PAUSE_SCAN); }
    bool resumeScan() override { return callTraced<bool>("DTVSCANMANAGER_RESUME_SCAN", DTVSCANMANAGER_RESUME_SCAN); }
    bool setBandwidth(int32_t enRfChannelBandwidth) override {
        return callTraced<bool>("DTVSCANMANAGER_SET_BANDWIDTH", DTVSCANMANAGER_SET_BANDWIDTH, enRfChannelBandwidth);
    }
    void startAutoScan() override { callTraced("DTVSCANMANAGER_START_AUTO_SCAN", DTVSCANMANAGER_START_AUTO_SCAN); }
    void startAutoUpdateScan() override {
        callTraced("DTVSCANMANAGER_START_AUTO_UPDATE_SCAN", DTVSCANMANAGER_START_AUTO_UPDATE_SCAN);
    }
    bool startFullScan() override {
        return callTraced<bool>("DTVSCANMANAGER_START_FULL_SCAN", DTVSCANMANAGER_START_FULL_SCAN);
    }
    bool startManualScan() override {
        return callTraced<bool>("DTVSCANMANAGER_START_MANUAL_SCAN", DTVSCANMANAGER_START_MANUAL_SCAN);
    }
    void startStandbyScan() override {
        callTraced("DTVSCANMANAGER_START_STANDBY_SCAN", DTVSCANMANAGER_START_STANDBY_SCAN);
    }
    bool stopScan() override { return callTraced<bool>("DTVSCANMANAGER_STOP_SCAN", DTVSCANMANAGER_STOP_SCAN); }

    // The caller's parcels go as they are: the caller wrote the token.
    status_t _getRegionInfo(const Parcel& request, Parcel* reply) override {
        traceLine("Send ", "DTVSCANMANAGER_GET_REGION_INFO");
        return passThrough(DTVSCANMANAGER_GET_REGION_INFO, request, reply);
    }

    int32_t getDefaultHomingChannelFrequency() override {
        return callTraced<int32_t>("DVBSCANMANAGER_GET_DEFAULT_HOMING_CHANNEL_FREQ",
                                   DVBSCANMANAGER_GET_DEFAULT_HOMING_CHANNEL_FREQ);
    }
    int32_t getDefaultNetworkId() override {
        return callTraced<int32_t>("DVBSCANMANAGER_GET_DEFAULT_NETWORK_ID", DVBSCANMANAGER_GET_DEFAULT_NETWORK_ID);
    }
    void setCableOperator(int32_t op) override {
        callTraced("DVBSCANMANAGER_SET_CABLE_OPERATOR", DVBSCANMANAGER_SET_CABLE_OPERATOR, op);
    }
    bool setScanParam(int16_t symbolRate, int32_t enConstellation, int32_t nitFrequency, int32_t endFrequncy,
                      int16_t networkID, bool bEnPersistNitCableInfo) override {
        // The widths are mixed: the first and fifth arguments are int16_t, the three after the
        // first are int32_t and the last is a bool. The types are taken from the parameters, so a
        // cast here could select another type for the parcel than the one the stub reads.
        return callTraced<bool>("DVBSCANMANAGER_SET_SCAN_PARAM", DVBSCANMANAGER_SET_SCAN_PARAM, symbolRate,
                                enConstellation, nitFrequency, endFrequncy, networkID, bEnPersistNitCableInfo);
    }
    bool startQuickScan() override {
        return callTraced<bool>("DVBSCANMANAGER_START_QUICK_SCAN", DVBSCANMANAGER_START_QUICK_SCAN);
    }
    bool resolveConflictLcn() override {
        return callTraced<bool>("DVBSCANMANAGER_RESOLVE_CONFLICT_LCN", DVBSCANMANAGER_RESOLVE_CONFLICT_LCN);
    }
    bool setRegion(const String8& countryCode, int16_t primaryRegion, int16_t secondaryRegion,
                   int16_t tertiary) override {
        return callTraced<bool>("DVBSCANMANAGER_SET_REGION", DVBSCANMANAGER_SET_REGION, countryCode, primaryRegion,
                                secondaryRegion, tertiary);
    }
    void setDebugMode(bool mode) override { call(SETDEBUGMODE, mode); }

    bool setDvbsScanParam(const Parcel& request, Parcel* reply) override {
        traceLine("Send ", "DVBSCANMANAGER_SET_DVBS_SCAN_PARAM");
        // The bool reports a non-zero status: a request turned down with PERMISSION_DENIED, a
        // negative value, gives true, and status 0 gives false. Whatever the service answers in
        // detail is in reply.
        return passThrough(DVBSCANMANAGER_SET_DVBS_SCAN_PARAM, request, reply) != NO_ERROR;
    }
};

// Defines the descriptor and asInterface, and has to follow the class because it constructs a
// BpScanManagerImpl by that name. asInterface returns the implementation itself when the binder
// lives in this process and wraps a remote one in the proxy. The string is the token that requests
// start with, so client and service must agree on it letter for letter.
IMPLEMENT_META_INTERFACE(ScanManagerImpl, "koral.IScanManagerImpl")

}  // namespace android
