// The scan manager: starts, pauses and stops the model's scans and keeps the
// DVB-C scan parameters; its progress reaches clients through the player.
#ifndef TVSIM_SCANMANAGERSERVICE_H
#define TVSIM_SCANMANAGERSERVICE_H

#include <scanmanagerimpl/IScanManagerImplClient.h>
#include <scanmanagerimpl/IScanManagerImplService.h>

#include "Service.h"

namespace tvsim {

using android::AtvProgramData;
using android::DtvNetworkRegionInfo;
using android::Parcel;
using android::status_t;
using android::String8;

using ScanManagerContext = Service<android::IScanManagerImplClient>;

// Each client gets its own connection, but the scans behind it belong to the shared Tv, so these
// methods act for all clients at once. The context is the plain Service template, as this service
// has no event type of its own to post. Connection wraps each call with admit() and finish().
class ScanManagerConnection : public Connection<android::BnScanManagerImpl, ScanManagerContext> {
public:
    using Connection::Connection;

    void disconnect() override;
    bool isScanning() override;
    bool setAutoTuningEnd() override;
    bool setAutoTuningPause() override;
    bool setAutoTuningResume() override;
    // Starts the analog scan, while startAutoScan() and the other start requests run the digital
    // one. The similar names do not mean the same scan.
    bool setAutoTuningStart(int32_t eventIntervalMs, int32_t frequencyStart, int32_t frequencyEnds,
                            int32_t autoScanState) override;
    int32_t getCurrentFrequency() override;
    void getAtvStationName(int32_t programNo, String8& stationName) override;
    // Does the same as setAutoTuningPause(), just as resumeScan() matches setAutoTuningResume();
    // either pair works on whichever scan the model holds.
    bool pauseScan() override;
    bool resumeScan() override;
    // Returns nothing, as do the update and standby variants, so a client has to ask isScanning()
    // or follow the progress events.
    void startAutoScan() override;
    void startAutoUpdateScan() override;
    bool startFullScan() override;
    bool startManualScan() override;
    void startStandbyScan() override;
    bool startQuickScan() override;
    bool stopScan() override;
    status_t _getRegionInfo(const Parcel& request, Parcel* reply) override;
    // Keeps parameters for later and starts nothing. symbolRate and networkID are signed 16-bit
    // values, so neither can exceed 32767.
    bool setScanParam(int16_t symbolRate, int32_t enConstellation, int32_t nitFrequency, int32_t endFrequncy,
                      int16_t networkID, bool bEnPersistNitCableInfo) override;
    bool setDvbsScanParam(const Parcel& request, Parcel* reply) override;

    // Requests the model does not use.
    bool getSmartScanMode() override;
    // Stored and read back through getSmartScanMode(), but not handed to the scans.
    void setSmartScanMode(bool smartScanMode) override;
    bool UpdateSameProgram(bool bSaveFlag) override;
    void setManualTuningEnd() override;
    bool setManualTuningStart(int32_t eEventIntervalMs, int32_t frequency, int32_t eMode) override;
    void startNtscDirectTune(int32_t majorNo, int32_t minorNo) override;
    int32_t getAtvProgramInfo(int32_t command, int32_t programNo) override;
    bool setAtvProgramInfo(int32_t command, int32_t programNo, int32_t parameter) override;
    bool setAtvStationName(int32_t programNo, const String8& stationName) override;
    int32_t getProgramControl(int32_t command, int32_t programNo, int32_t param3) override;
    bool setProgramControl(int32_t command, int32_t programNo, int32_t param3) override;
    int32_t commondCmd(int32_t command, int32_t programNo, int32_t param3) override;
    void getAtvProgramMiscInfo(int32_t programNo, AtvProgramData& atvdata) override;
    bool setAtvProgramMiscInfo(int32_t programNo, const AtvProgramData& atvdata) override;
    // Reads 0 until setNtscAntenna() has stored a value.
    int32_t getNtscAntenna() override;
    bool setNtscAntenna(int32_t antenna) override;
    bool connectDatabase(int32_t db) override;
    void getRegionNetworks(DtvNetworkRegionInfo& infoOut) override;
    bool setBandwidth(int32_t enRfChannelBandwidth) override;
    int32_t getDefaultHomingChannelFrequency() override;
    int32_t getDefaultNetworkId() override;
    void setCableOperator(int32_t op) override;
    bool resolveConflictLcn() override;
    // The three region numbers are 16-bit, and all four arguments are traced and then dropped.
    bool setRegion(const String8& countryCode, int16_t primaryRegion, int16_t secondaryRegion,
                   int16_t tertiary) override;
    void setDebugMode(bool mode) override;
};

using ScanManagerEntry = Entry<android::BnScanManagerImplService, android::IScanManagerImpl, ScanManagerConnection>;

}  // namespace tvsim

#endif
