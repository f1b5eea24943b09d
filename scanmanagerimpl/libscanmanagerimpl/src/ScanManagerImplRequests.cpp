/*
 * Forwards scan, tuning and program operations to the service over the facade's binder connection.
 * Each method fetches the current connection and passes it with a member pointer to request(),
 * which has a fallback and returns a result, or to perform(), which returns nothing. The
 * connection is set by connect() and emptied by disconnect() or binderDied(), so the same call may
 * reach the service once and give its default the next time.
 */
#include <scanmanagerimpl/ScanManagerImpl.h>

#include <serviceclient/Forward.h>

// The facade's requests, each on this object's connection; without one the
// default (false, 0, nothing with out-records untouched, -1 for the one
// status result) is returned and nothing is sent.

namespace android {

bool ScanManagerImpl::getSmartScanMode() {
    return serviceclient::request(mScanManagerImpl.get(), false, &IScanManagerImpl::getSmartScanMode);
}

// False also comes back once binderDied() has emptied the connection, so on its own it does not
// prove that a scan has ended.
bool ScanManagerImpl::isScanning() {
    return serviceclient::request(mScanManagerImpl.get(), false, &IScanManagerImpl::isScanning);
}

// Nothing comes back, so a caller that must know whether the mode took effect has to ask
// getSmartScanMode(), whose true can only come from the service.
void ScanManagerImpl::setSmartScanMode(bool smartScanMode) {
    serviceclient::perform(mScanManagerImpl.get(), &IScanManagerImpl::setSmartScanMode, smartScanMode);
}

bool ScanManagerImpl::UpdateSameProgram(bool bSaveFlag) {
    return serviceclient::request(mScanManagerImpl.get(), false, &IScanManagerImpl::UpdateSameProgram, bSaveFlag);
}

bool ScanManagerImpl::setAutoTuningEnd() {
    return serviceclient::request(mScanManagerImpl.get(), false, &IScanManagerImpl::setAutoTuningEnd);
}

bool ScanManagerImpl::setAutoTuningPause() {
    return serviceclient::request(mScanManagerImpl.get(), false, &IScanManagerImpl::setAutoTuningPause);
}

bool ScanManagerImpl::setAutoTuningResume() {
    return serviceclient::request(mScanManagerImpl.get(), false, &IScanManagerImpl::setAutoTuningResume);
}

// Four integers of one type follow each other, so the compiler would not notice a swap. A call
// with 500000, 45200, 876250 and 0 passes the interval first, then the start and end frequencies,
// then the state.
bool ScanManagerImpl::setAutoTuningStart(int32_t eventIntervalMs, int32_t frequencyStart, int32_t frequencyEnds,
                                         int32_t autoScanState) {
    return serviceclient::request(mScanManagerImpl.get(), false, &IScanManagerImpl::setAutoTuningStart,
                                  eventIntervalMs, frequencyStart, frequencyEnds, autoScanState);
}

void ScanManagerImpl::setManualTuningEnd() {
    serviceclient::perform(mScanManagerImpl.get(), &IScanManagerImpl::setManualTuningEnd);
}

bool ScanManagerImpl::setManualTuningStart(int32_t eEventIntervalMs, int32_t frequency, int32_t eMode) {
    return serviceclient::request(mScanManagerImpl.get(), false, &IScanManagerImpl::setManualTuningStart,
                                  eEventIntervalMs, frequency, eMode);
}

void ScanManagerImpl::startNtscDirectTune(int32_t majorNo, int32_t minorNo) {
    serviceclient::perform(mScanManagerImpl.get(), &IScanManagerImpl::startNtscDirectTune, majorNo, minorNo);
}

// Zero is the fallback as well as a value the service could return; only a nonzero result shows
// that a connection was there.
int32_t ScanManagerImpl::getCurrentFrequency() {
    return serviceclient::request(mScanManagerImpl.get(), 0, &IScanManagerImpl::getCurrentFrequency);
}

int32_t ScanManagerImpl::getAtvProgramInfo(int32_t command, int32_t programNo) {
    return serviceclient::request(mScanManagerImpl.get(), 0, &IScanManagerImpl::getAtvProgramInfo, command,
                                  programNo);
}

bool ScanManagerImpl::setAtvProgramInfo(int32_t command, int32_t programNo, int32_t parameter) {
    return serviceclient::request(mScanManagerImpl.get(), false, &IScanManagerImpl::setAtvProgramInfo, command,
                                  programNo, parameter);
}

// The name comes back through the reference, with no sign of success. Without a connection a
// string holding "stale" still holds "stale", so a caller should pass one whose initial content it
// can recognize.
void ScanManagerImpl::getAtvStationName(int32_t programNo, String8& stationName) {
    serviceclient::perform(mScanManagerImpl.get(), &IScanManagerImpl::getAtvStationName, programNo, stationName);
}

bool ScanManagerImpl::setAtvStationName(int32_t programNo, const String8& stationName) {
    return serviceclient::request(mScanManagerImpl.get(), false, &IScanManagerImpl::setAtvStationName, programNo,
                                  stationName);
}

int32_t ScanManagerImpl::getProgramControl(int32_t command, int32_t programNo, int32_t param3) {
    return serviceclient::request(mScanManagerImpl.get(), 0, &IScanManagerImpl::getProgramControl, command, programNo,
                                  param3);
}

bool ScanManagerImpl::setProgramControl(int32_t command, int32_t programNo, int32_t param3) {
    return serviceclient::request(mScanManagerImpl.get(), false, &IScanManagerImpl::setProgramControl, command,
                                  programNo, param3);
}

// Signature and fallback equal those of getProgramControl(), so only the member pointer tells the
// two apart, and a mix-up would still compile.
int32_t ScanManagerImpl::commondCmd(int32_t command, int32_t programNo, int32_t param3) {
    return serviceclient::request(mScanManagerImpl.get(), 0, &IScanManagerImpl::commondCmd, command, programNo,
                                  param3);
}

// Leaves every field of atvdata as it was when there is no connection. A caller that edits the
// record and hands it to setAtvProgramMiscInfo() may then be sending its own initial values.
void ScanManagerImpl::getAtvProgramMiscInfo(int32_t programNo, AtvProgramData& atvdata) {
    serviceclient::perform(mScanManagerImpl.get(), &IScanManagerImpl::getAtvProgramMiscInfo, programNo, atvdata);
}

bool ScanManagerImpl::setAtvProgramMiscInfo(int32_t programNo, const AtvProgramData& atvdata) {
    return serviceclient::request(mScanManagerImpl.get(), false, &IScanManagerImpl::setAtvProgramMiscInfo, programNo,
                                  atvdata);
}

int32_t ScanManagerImpl::getNtscAntenna() {
    return serviceclient::request(mScanManagerImpl.get(), 0, &IScanManagerImpl::getNtscAntenna);
}

bool ScanManagerImpl::setNtscAntenna(int32_t antenna) {
    return serviceclient::request(mScanManagerImpl.get(), false, &IScanManagerImpl::setNtscAntenna, antenna);
}

bool ScanManagerImpl::connectDatabase(int32_t db) {
    return serviceclient::request(mScanManagerImpl.get(), false, &IScanManagerImpl::connectDatabase, db);
}

// Without a connection the count keeps its old value: 77 stays 77. A caller should zero
// networkRegionsCount first, or it may walk entries that this call did not fill.
void ScanManagerImpl::getRegionNetworks(DtvNetworkRegionInfo& infoOut) {
    serviceclient::perform(mScanManagerImpl.get(), &IScanManagerImpl::getRegionNetworks, infoOut);
}

bool ScanManagerImpl::pauseScan() {
    return serviceclient::request(mScanManagerImpl.get(), false, &IScanManagerImpl::pauseScan);
}

bool ScanManagerImpl::resumeScan() {
    return serviceclient::request(mScanManagerImpl.get(), false, &IScanManagerImpl::resumeScan);
}

bool ScanManagerImpl::setBandwidth(int32_t enRfChannelBandwidth) {
    return serviceclient::request(mScanManagerImpl.get(), false, &IScanManagerImpl::setBandwidth,
                                  enRfChannelBandwidth);
}

// Gives no result, unlike startFullScan(), startManualScan() and startQuickScan(), so a caller
// cannot see here whether the request was sent.
void ScanManagerImpl::startAutoScan() {
    serviceclient::perform(mScanManagerImpl.get(), &IScanManagerImpl::startAutoScan);
}

void ScanManagerImpl::startAutoUpdateScan() {
    serviceclient::perform(mScanManagerImpl.get(), &IScanManagerImpl::startAutoUpdateScan);
}

bool ScanManagerImpl::startFullScan() {
    return serviceclient::request(mScanManagerImpl.get(), false, &IScanManagerImpl::startFullScan);
}

bool ScanManagerImpl::startManualScan() {
    return serviceclient::request(mScanManagerImpl.get(), false, &IScanManagerImpl::startManualScan);
}

void ScanManagerImpl::startStandbyScan() {
    serviceclient::perform(mScanManagerImpl.get(), &IScanManagerImpl::startStandbyScan);
}

bool ScanManagerImpl::stopScan() {
    return serviceclient::request(mScanManagerImpl.get(), false, &IScanManagerImpl::stopScan);
}

// The fallback is -1 because status_t uses 0 for NO_ERROR, so a 0 would read as success with an
// unfilled reply. The request parcel goes on as the caller built it.
status_t ScanManagerImpl::_getRegionInfo(const Parcel& request, Parcel* reply) {
    return serviceclient::request(mScanManagerImpl.get(), -1, &IScanManagerImpl::_getRegionInfo, request, reply);
}

int32_t ScanManagerImpl::getDefaultHomingChannelFrequency() {
    return serviceclient::request(mScanManagerImpl.get(), 0, &IScanManagerImpl::getDefaultHomingChannelFrequency);
}

int32_t ScanManagerImpl::getDefaultNetworkId() {
    return serviceclient::request(mScanManagerImpl.get(), 0, &IScanManagerImpl::getDefaultNetworkId);
}

void ScanManagerImpl::setCableOperator(int32_t op) {
    serviceclient::perform(mScanManagerImpl.get(), &IScanManagerImpl::setCableOperator, op);
}

// symbolRate and networkID are 16 bits wide, so a value above 32767 does not fit: 6875 does, 40000
// would not.
bool ScanManagerImpl::setScanParam(int16_t symbolRate, int32_t enConstellation, int32_t nitFrequency,
                                   int32_t endFrequncy, int16_t networkID, bool bEnPersistNitCableInfo) {
    return serviceclient::request(mScanManagerImpl.get(), false, &IScanManagerImpl::setScanParam, symbolRate,
                                  enConstellation, nitFrequency, endFrequncy, networkID, bEnPersistNitCableInfo);
}

bool ScanManagerImpl::startQuickScan() {
    return serviceclient::request(mScanManagerImpl.get(), false, &IScanManagerImpl::startQuickScan);
}

bool ScanManagerImpl::resolveConflictLcn() {
    return serviceclient::request(mScanManagerImpl.get(), false, &IScanManagerImpl::resolveConflictLcn);
}

bool ScanManagerImpl::setRegion(const String8& countryCode, int16_t primaryRegion, int16_t secondaryRegion,
                                int16_t tertiary) {
    // The temporary copy of countryCode lives until the whole expression ends, so it outlasts the
    // call made inside request().
    return serviceclient::request(mScanManagerImpl.get(), false, &IScanManagerImpl::setRegion, String8(countryCode),
                                  primaryRegion, secondaryRegion, tertiary);
}

// Works like _getRegionInfo() but reports a bool, so without a connection the result is false and
// reply stays as it was.
bool ScanManagerImpl::setDvbsScanParam(const Parcel& request, Parcel* reply) {
    return serviceclient::request(mScanManagerImpl.get(), false, &IScanManagerImpl::setDvbsScanParam, request, reply);
}

}  // namespace android
