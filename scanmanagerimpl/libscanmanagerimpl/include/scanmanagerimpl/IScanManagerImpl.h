/*
 * Defines the contract between a client and the scan manager service over binder: the transaction
 * codes, the abstract calls behind them and the stub that serves them. A client's call travels as
 * one code plus its arguments; on the service's side onTransact picks the case for that code, has
 * the arguments read and calls the virtual method, whose result goes back in the reply. Codes,
 * parameter types and parameter order are thus shared by both ends and have to change together.
 * Two requests hand over raw parcels instead, and there the caller writes the token and the
 * arguments itself.
 */
#ifndef SCANMANAGERIMPL_ISCANMANAGERIMPL_H
#define SCANMANAGERIMPL_ISCANMANAGERIMPL_H

#include <stdint.h>

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <utils/Errors.h>
#include <utils/String8.h>

#include <scanmanagerimpl/ScanManagerImplTypes.h>
#include <serviceclient/Stub.h>

namespace android {

// The scan manager service's requests: analogue and digital tuning and
// scans, programme data, DVB-C/DVB-S scan parameters and regions. Scan
// progress comes back through the player's events, not through this service.
class IScanManagerImpl : public IInterface {
public:
    // Declares the descriptor and asInterface, both defined by the matching
    // IMPLEMENT_META_INTERFACE beside the proxy class; the descriptor is the token that requests
    // start with.
    DECLARE_META_INTERFACE(ScanManagerImpl)

    enum {
        // The values are the wire protocol and follow from position: FIRST_CALL_TRANSACTION is 1,
        // so DISCONNECT is 1, SCANMANAGER_GET_SMART_SCAN_MODE is 2 and the last entry is 45. An
        // entry put in the middle shifts every later one, and a client and a service built from
        // different lists would then mistake one request for another; new codes belong at the end.
        DISCONNECT = IBinder::FIRST_CALL_TRANSACTION,
        SCANMANAGER_GET_SMART_SCAN_MODE,
        SCANMANAGER_IS_SCANNING,
        SCANMANAGER_SET_SMART_SCAN_MODE,
        ATVSCANMANAGER_AUTO_TUNING_END,
        ATVSCANMANAGER_AUTO_TUNING_PAUSE,
        ATVSCANMANAGER_AUTO_TUNING_RESUME,
        ATVSCANMANAGER_AUTO_TUNING_START,
        ATVSCANMANAGER_MANUAL_TUNING_END,
        ATVSCANMANAGER_MANUAL_TUNING_START,
        ATVSCANMANAGER_START_NTSC_DIRECT_TUNE,
        ATVSCANMANAGER_GET_CURRENT_FREQ,
        ATVSCANMANAGER_GET_PROG_INFO,
        ATVSCANMANAGER_SET_PROG_INFO,
        ATVSCANMANAGER_GET_STATION_NAME,
        ATVSCANMANAGER_SET_STATION_NAME,
        ATVSCANMANAGER_GET_PROG_CTRL,
        ATVSCANMANAGER_SET_PROG_CTRL,
        ATVSCANMANAGER_GET_PROG_MISC_INFO,
        ATVSCANMANAGER_SET_PROG_MISC_INFO,
        ATVSCANMANAGER_GETNTSCANTENNA,
        ATVSCANMANAGER_SETNTSCANTENNA,
        DTVSCANMANAGER_GET_REGION_NETWORKS,
        DTVSCANMANAGER_PAUSE_SCAN,
        DTVSCANMANAGER_RESUME_SCAN,
        DTVSCANMANAGER_SET_BANDWIDTH,
        DTVSCANMANAGER_START_AUTO_SCAN,
        DTVSCANMANAGER_START_AUTO_UPDATE_SCAN,
        DTVSCANMANAGER_START_FULL_SCAN,
        DTVSCANMANAGER_START_MANUAL_SCAN,
        DTVSCANMANAGER_START_STANDBY_SCAN,
        DTVSCANMANAGER_STOP_SCAN,
        DTVSCANMANAGER_GET_REGION_INFO,
        DVBSCANMANAGER_GET_DEFAULT_HOMING_CHANNEL_FREQ,
        DVBSCANMANAGER_GET_DEFAULT_NETWORK_ID,
        DVBSCANMANAGER_SET_CABLE_OPERATOR,
        DVBSCANMANAGER_SET_SCAN_PARAM,
        DVBSCANMANAGER_START_QUICK_SCAN,
        DVBSCANMANAGER_RESOLVE_CONFLICT_LCN,
        DVBSCANMANAGER_SET_REGION,
        SETDEBUGMODE,
        ATVSCANMANAGER_CONNECTDATABASE,
        ATVSCANMANAGER_COMMOND_CMD,
        // This order is not that of the methods below: UpdateSameProgram is declared fifth but has
        // code 44.
        DVBSCANMANAGER_UPDATE_SAME_PROGRAM,
        DVBSCANMANAGER_SET_DVBS_SCAN_PARAM,
    };

    virtual void disconnect() = 0;
    virtual bool getSmartScanMode() = 0;
    virtual bool isScanning() = 0;
    virtual void setSmartScanMode(bool smartScanMode) = 0;
    virtual bool UpdateSameProgram(bool bSaveFlag) = 0;
    virtual bool setAutoTuningEnd() = 0;
    virtual bool setAutoTuningPause() = 0;
    virtual bool setAutoTuningResume() = 0;
    virtual bool setAutoTuningStart(int32_t eventIntervalMs, int32_t frequencyStart, int32_t frequencyEnds,
                                    int32_t autoScanState) = 0;
    virtual void setManualTuningEnd() = 0;
    virtual bool setManualTuningStart(int32_t eEventIntervalMs, int32_t frequency, int32_t eMode) = 0;
    virtual void startNtscDirectTune(int32_t majorNo, int32_t minorNo) = 0;
    virtual int32_t getCurrentFrequency() = 0;
    virtual int32_t getAtvProgramInfo(int32_t command, int32_t programNo) = 0;
    virtual bool setAtvProgramInfo(int32_t command, int32_t programNo, int32_t parameter) = 0;
    // An out-parameter instead of a return value; across processes only the reply carries the name
    // back, so what the caller's string held before does not reach the implementation.
    virtual void getAtvStationName(int32_t programNo, String8& stationName) = 0;
    virtual bool setAtvStationName(int32_t programNo, const String8& stationName) = 0;
    virtual int32_t getProgramControl(int32_t command, int32_t programNo, int32_t param3) = 0;
    virtual bool setProgramControl(int32_t command, int32_t programNo, int32_t param3) = 0;
    virtual int32_t commondCmd(int32_t command, int32_t programNo, int32_t param3) = 0;
    virtual void getAtvProgramMiscInfo(int32_t programNo, AtvProgramData& atvdata) = 0;
    virtual bool setAtvProgramMiscInfo(int32_t programNo, const AtvProgramData& atvdata) = 0;
    virtual int32_t getNtscAntenna() = 0;
    virtual bool setNtscAntenna(int32_t antenna) = 0;
    virtual bool connectDatabase(int32_t db) = 0;
    // Fills entries 0 to networkRegionsCount - 1; the rest stay as they were.
    virtual void getRegionNetworks(DtvNetworkRegionInfo& infoOut) = 0;
    virtual bool pauseScan() = 0;
    virtual bool resumeScan() = 0;
    virtual bool setBandwidth(int32_t enRfChannelBandwidth) = 0;
    virtual void startAutoScan() = 0;
    virtual void startAutoUpdateScan() = 0;
    virtual bool startFullScan() = 0;
    virtual bool startManualScan() = 0;
    virtual void startStandbyScan() = 0;
    virtual bool stopScan() = 0;
    // Pass-through: the caller's request must start with this interface's
    // token; what follows it, and the reply, are the service's own layout.
    virtual status_t _getRegionInfo(const Parcel& request, Parcel* reply) = 0;
    virtual int32_t getDefaultHomingChannelFrequency() = 0;
    virtual int32_t getDefaultNetworkId() = 0;
    virtual void setCableOperator(int32_t op) = 0;
    // symbolRate and networkID are signed 16-bit, so each holds -32768 to 32767; the two
    // frequencies have 32 bits. The stub takes the arguments in exactly this order.
    virtual bool setScanParam(int16_t symbolRate, int32_t enConstellation, int32_t nitFrequency, int32_t endFrequncy,
                              int16_t networkID, bool bEnPersistNitCableInfo) = 0;
    virtual bool startQuickScan() = 0;
    virtual bool resolveConflictLcn() = 0;
    virtual bool setRegion(const String8& countryCode, int16_t primaryRegion, int16_t secondaryRegion,
                           int16_t tertiary) = 0;
    virtual void setDebugMode(bool mode) = 0;
    // Pass-through as _getRegionInfo. The result is the transaction's
    // status being non-zero; the runtime carries only negative statuses
    // between processes, so across processes a completed call reads false.
    virtual bool setDvbsScanParam(const Parcel& request, Parcel* reply) = 0;
};

// The service's side: unmarshals each request and calls the implementation.
class BnScanManagerImpl : public serviceclient::Stub<IScanManagerImpl> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags = 0) override;

private:
    // These handlers cover requests that do not fit the pattern of plain arguments and one result:
    // the first three fill a record or string passed by reference, which then has to be written to
    // the reply, and the last two hand the parcels on.
    status_t onStationName(const Parcel& data, Parcel* reply);
    status_t onProgramMiscInfo(const Parcel& data, Parcel* reply);
    status_t onRegionNetworks(const Parcel& data, Parcel* reply);
    status_t onRegionInfo(const Parcel& data, Parcel* reply);
    status_t onDvbsScanParam(const Parcel& data, Parcel* reply);
};

}  // namespace android

#endif
