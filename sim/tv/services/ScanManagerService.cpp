/*
 * Turns scan requests from clients into calls on the one scan state of the TV, mCtx.tv.scans. The
 * connections share that state, so a scan started by one client can be paused or stopped by
 * another. Each handler first hands its name, and the arguments it can print, to the tracer and
 * only then touches the model. A few values, such as antenna and bandwidth, are just kept in the
 * service's settings, and station names come from the program lists. Other requests get a fixed
 * answer, so the client can carry on without the model changing.
 */
#include "ScanManagerService.h"

namespace tvsim {

// Ends only the delivery of events to this client; it makes no call on the scans, so leaving is
// not a request to stop one.
void ScanManagerConnection::disconnect() {
    mCtx.trace("disconnect");
    dropClient();
}

bool ScanManagerConnection::isScanning() {
    mCtx.trace("isScanning");
    return mCtx.tv.scans.scanning();
}

// Makes the same stop() call as stopScan(), which takes no scan kind, and answers true without
// asking whether a scan was running.
bool ScanManagerConnection::setAutoTuningEnd() {
    mCtx.trace("setAutoTuningEnd");
    mCtx.tv.scans.stop();
    return true;
}

// Pausing and resuming share one call, with true to pause and false to resume. The answer is the
// model's own, unlike that of setAutoTuningEnd().
bool ScanManagerConnection::setAutoTuningPause() {
    mCtx.trace("setAutoTuningPause");
    return mCtx.tv.scans.pause(true);
}

bool ScanManagerConnection::setAutoTuningResume() {
    mCtx.trace("setAutoTuningResume");
    return mCtx.tv.scans.pause(false);
}

// The range and interval are passed on unchecked and in the same order, so whether they are
// accepted is decided by startAtv(), whose result goes back to the client.
bool ScanManagerConnection::setAutoTuningStart(int32_t eventIntervalMs, int32_t frequencyStart, int32_t frequencyEnds,
                                               int32_t autoScanState) {
    mCtx.trace("setAutoTuningStart", eventIntervalMs, frequencyStart, frequencyEnds, autoScanState);
    return mCtx.tv.scans.startAtv(eventIntervalMs, frequencyStart, frequencyEnds, autoScanState);
}

int32_t ScanManagerConnection::getCurrentFrequency() {
    mCtx.trace("getCurrentFrequency");
    return mCtx.tv.scans.currentFrequency();
}

void ScanManagerConnection::getAtvStationName(int32_t programNo, String8& stationName) {
    mCtx.trace("getAtvStationName", programNo);
    const ProgramView view = mCtx.tv.lists.byNumber(programNo, kServiceAtv);
    // For a number with no valid entry the caller's string is left as it was. The method returns
    // nothing, so an untouched name is the only sign of a miss.
    if (view.valid) stationName.setTo(view.channel.name);
}

bool ScanManagerConnection::pauseScan() {
    mCtx.trace("pauseScan");
    return mCtx.tv.scans.pause(true);
}

bool ScanManagerConnection::resumeScan() {
    mCtx.trace("resumeScan");
    return mCtx.tv.scans.pause(false);
}

// The six DTV start requests, from this one to startQuickScan(), all make the same startDtv() call
// without arguments. The kind of scan asked for is visible only in the trace.
void ScanManagerConnection::startAutoScan() {
    mCtx.trace("startAutoScan");
    mCtx.tv.scans.startDtv();
}

void ScanManagerConnection::startAutoUpdateScan() {
    mCtx.trace("startAutoUpdateScan");
    mCtx.tv.scans.startDtv();
}

// True means the request was taken, not that a scan succeeded: nothing is read back from
// startDtv().
bool ScanManagerConnection::startFullScan() {
    mCtx.trace("startFullScan");
    mCtx.tv.scans.startDtv();
    return true;
}

bool ScanManagerConnection::startManualScan() {
    mCtx.trace("startManualScan");
    mCtx.tv.scans.startDtv();
    return true;
}

void ScanManagerConnection::startStandbyScan() {
    mCtx.trace("startStandbyScan");
    mCtx.tv.scans.startDtv();
}

bool ScanManagerConnection::startQuickScan() {
    mCtx.trace("startQuickScan");
    mCtx.tv.scans.startDtv();
    return true;
}

bool ScanManagerConnection::stopScan() {
    mCtx.trace("stopScan");
    mCtx.tv.scans.stop();
    return true;
}

// The pass-through layouts after the token are the service's; this TV has
// nothing to say in them, so the reply stays empty.
status_t ScanManagerConnection::_getRegionInfo(const Parcel& /*request*/, Parcel* /*reply*/) {
    mCtx.trace("_getRegionInfo");
    return android::NO_ERROR;
}

// Answers false, while setScanParam() answers true, so a client can tell that satellite parameters
// were not taken.
bool ScanManagerConnection::setDvbsScanParam(const Parcel& /*request*/, Parcel* /*reply*/) {
    mCtx.trace("setDvbsScanParam");
    return false;
}

bool ScanManagerConnection::setScanParam(int16_t symbolRate, int32_t enConstellation, int32_t nitFrequency,
                                         int32_t endFrequncy, int16_t networkID, bool bEnPersistNitCableInfo) {
    mCtx.trace("setScanParam", symbolRate, enConstellation, nitFrequency, endFrequncy, networkID,
               bEnPersistNitCableInfo);
    // The empty braces give every field a defined value before the assignments, so a field added
    // to the struct later does not start out as garbage.
    DvbcScanParam param{};
    param.symbolRate = symbolRate;
    param.constellation = enConstellation;
    param.nitFrequency = nitFrequency;
    param.endFrequency = endFrequncy;
    param.networkId = networkID;
    param.persistNitCableInfo = bEnPersistNitCableInfo;
    // The set is handed over in one call, replacing separate updates that a scan could see half
    // done.
    mCtx.tv.scans.setDvbcParam(param);
    return true;
}

// Reads false until setSmartScanMode() has stored a value. Both use the same key string, so a
// change to one has to be made in the other.
bool ScanManagerConnection::getSmartScanMode() {
    mCtx.trace("getSmartScanMode");
    return mCtx.settings.get<bool>("SmartScanMode", false);
}

void ScanManagerConnection::setSmartScanMode(bool smartScanMode) {
    mCtx.trace("setSmartScanMode", smartScanMode);
    mCtx.settings.set("SmartScanMode", smartScanMode);
}

bool ScanManagerConnection::UpdateSameProgram(bool bSaveFlag) {
    mCtx.trace("UpdateSameProgram", bSaveFlag);
    return true;
}

void ScanManagerConnection::setManualTuningEnd() {
    mCtx.trace("setManualTuningEnd");
}

bool ScanManagerConnection::setManualTuningStart(int32_t eEventIntervalMs, int32_t frequency, int32_t eMode) {
    mCtx.trace("setManualTuningStart", eEventIntervalMs, frequency, eMode);
    return true;
}

void ScanManagerConnection::startNtscDirectTune(int32_t majorNo, int32_t minorNo) {
    mCtx.trace("startNtscDirectTune", majorNo, minorNo);
}

// Gives 0 for every command and program, so a parameter sent with setAtvProgramInfo() cannot be
// read back here.
int32_t ScanManagerConnection::getAtvProgramInfo(int32_t command, int32_t programNo) {
    mCtx.trace("getAtvProgramInfo", command, programNo);
    return 0;
}

bool ScanManagerConnection::setAtvProgramInfo(int32_t command, int32_t programNo, int32_t parameter) {
    mCtx.trace("setAtvProgramInfo", command, programNo, parameter);
    return true;
}

// The name is traced but not stored; getAtvStationName() goes on reading the one in the program
// lists.
bool ScanManagerConnection::setAtvStationName(int32_t programNo, const String8& stationName) {
    mCtx.trace("setAtvStationName", programNo, stationName);
    return true;
}

int32_t ScanManagerConnection::getProgramControl(int32_t command, int32_t programNo, int32_t param3) {
    mCtx.trace("getProgramControl", command, programNo, param3);
    return 0;
}

bool ScanManagerConnection::setProgramControl(int32_t command, int32_t programNo, int32_t param3) {
    mCtx.trace("setProgramControl", command, programNo, param3);
    return true;
}

int32_t ScanManagerConnection::commondCmd(int32_t command, int32_t programNo, int32_t param3) {
    mCtx.trace("commondCmd", command, programNo, param3);
    return 0;
}

// Leaves the caller's structure untouched, so it keeps whatever it held before the call.
void ScanManagerConnection::getAtvProgramMiscInfo(int32_t programNo, AtvProgramData& /*atvdata*/) {
    mCtx.trace("getAtvProgramMiscInfo", programNo);
}

bool ScanManagerConnection::setAtvProgramMiscInfo(int32_t programNo, const AtvProgramData& /*atvdata*/) {
    mCtx.trace("setAtvProgramMiscInfo", programNo);
    return true;
}

int32_t ScanManagerConnection::getNtscAntenna() {
    mCtx.trace("getNtscAntenna");
    return mCtx.settings.get<int32_t>("NtscAntenna", 0);
}

bool ScanManagerConnection::setNtscAntenna(int32_t antenna) {
    mCtx.trace("setNtscAntenna", antenna);
    mCtx.settings.set("NtscAntenna", antenna);
    return true;
}

bool ScanManagerConnection::connectDatabase(int32_t db) {
    mCtx.trace("connectDatabase", db);
    return true;
}

void ScanManagerConnection::getRegionNetworks(DtvNetworkRegionInfo& /*infoOut*/) {
    mCtx.trace("getRegionNetworks");
}

// Only stored: the start requests pass no bandwidth on to the scans.
bool ScanManagerConnection::setBandwidth(int32_t enRfChannelBandwidth) {
    mCtx.trace("setBandwidth", enRfChannelBandwidth);
    mCtx.settings.set("Bandwidth", enRfChannelBandwidth);
    return true;
}

int32_t ScanManagerConnection::getDefaultHomingChannelFrequency() {
    mCtx.trace("getDefaultHomingChannelFrequency");
    return 0;
}

int32_t ScanManagerConnection::getDefaultNetworkId() {
    mCtx.trace("getDefaultNetworkId");
    return 0;
}

void ScanManagerConnection::setCableOperator(int32_t op) {
    mCtx.trace("setCableOperator", op);
    mCtx.settings.set("CableOperator", op);
}

bool ScanManagerConnection::resolveConflictLcn() {
    mCtx.trace("resolveConflictLcn");
    return true;
}

bool ScanManagerConnection::setRegion(const String8& countryCode, int16_t primaryRegion, int16_t secondaryRegion,
                                      int16_t tertiary) {
    mCtx.trace("setRegion", countryCode, primaryRegion, secondaryRegion, tertiary);
    return true;
}

// Goes into this service's own Settings object, separate from the one the timer service writes
// under the same key.
void ScanManagerConnection::setDebugMode(bool mode) {
    mCtx.trace("setDebugMode", mode);
    mCtx.settings.set("DebugMode", mode);
}
}  // namespace tvsim
