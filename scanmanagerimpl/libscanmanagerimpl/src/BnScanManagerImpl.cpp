/*
 * Turns incoming scan manager transactions into calls on the implementation that derives from the
 * stub. Where a request has plain arguments and at most one result, the shared helpers do the
 * whole job from a member pointer. Five requests have handlers of their own, because their answer
 * comes back through an out-parameter or because the implementation works on the parcels directly.
 * Those handlers trace first and, where they check the token themselves, do so before reading any
 * argument. None of them keeps state between calls.
 */
#include <scanmanagerimpl/IScanManagerImpl.h>

#include <memory>

#include <serviceclient/Trace.h>

namespace android {

using serviceclient::read;
using serviceclient::traceLine;
using serviceclient::write;

// Every code but DISCONNECT and SETDEBUGMODE prints its "Receive" line
// before the token is checked.
status_t BnScanManagerImpl::onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) {
    using I = IScanManagerImpl;
    // The member pointers are to virtual methods of the interface, so each call lands in the
    // derived implementation. The pointer's signature is all the helper has to tell it which
    // arguments to read and what result to write: for setAutoTuningStart, four int32_t in and a
    // bool out. Changing a signature therefore changes the wire form of its request.
    switch (code) {
        case DISCONNECT: return serve(data, reply, &I::disconnect);
        case SCANMANAGER_GET_SMART_SCAN_MODE:
            return serveTraced("SCANMANAGER_GET_SMART_SCAN_MODE", data, reply, &I::getSmartScanMode);
        case SCANMANAGER_IS_SCANNING: return serveTraced("SCANMANAGER_IS_SCANNING", data, reply, &I::isScanning);
        case SCANMANAGER_SET_SMART_SCAN_MODE:
            return serveTraced("SCANMANAGER_SET_SMART_SCAN_MODE", data, reply, &I::setSmartScanMode);
        case ATVSCANMANAGER_AUTO_TUNING_END:
            return serveTraced("ATVSCANMANAGER_AUTO_TUNING_END", data, reply, &I::setAutoTuningEnd);
        case ATVSCANMANAGER_AUTO_TUNING_PAUSE:
            return serveTraced("ATVSCANMANAGER_AUTO_TUNING_PAUSE", data, reply, &I::setAutoTuningPause);
        case ATVSCANMANAGER_AUTO_TUNING_RESUME:
            return serveTraced("ATVSCANMANAGER_AUTO_TUNING_RESUME", data, reply, &I::setAutoTuningResume);
        case ATVSCANMANAGER_AUTO_TUNING_START:
            return serveTraced("ATVSCANMANAGER_AUTO_TUNING_START", data, reply, &I::setAutoTuningStart);
        case ATVSCANMANAGER_MANUAL_TUNING_END:
            return serveTraced("ATVSCANMANAGER_MANUAL_TUNING_END", data, reply, &I::setManualTuningEnd);
        case ATVSCANMANAGER_MANUAL_TUNING_START:
            return serveTraced("ATVSCANMANAGER_MANUAL_TUNING_START", data, reply, &I::setManualTuningStart);
        case ATVSCANMANAGER_START_NTSC_DIRECT_TUNE:
            return serveTraced("ATVSCANMANAGER_START_NTSC_DIRECT_TUNE", data, reply, &I::startNtscDirectTune);
        case ATVSCANMANAGER_GET_CURRENT_FREQ:
            return serveTraced("ATVSCANMANAGER_GET_CURRENT_FREQ", data, reply, &I::getCurrentFrequency);
        case ATVSCANMANAGER_GET_PROG_INFO:
            return serveTraced("ATVSCANMANAGER_GET_PROG_INFO", data, reply, &I::getAtvProgramInfo);
        case ATVSCANMANAGER_SET_PROG_INFO:
            return serveTraced("ATVSCANMANAGER_SET_PROG_INFO", data, reply, &I::setAtvProgramInfo);
        // Needs its own handler: the String8 is a non-const reference that the implementation
        // fills, whereas the setter below takes it const and fits the helper.
        case ATVSCANMANAGER_GET_STATION_NAME: return onStationName(data, reply);
        case ATVSCANMANAGER_SET_STATION_NAME:
            return serveTraced("ATVSCANMANAGER_SET_STATION_NAME", data, reply, &I::setAtvStationName);
        case ATVSCANMANAGER_GET_PROG_CTRL:
            return serveTraced("ATVSCANMANAGER_GET_PROG_CTRL", data, reply, &I::getProgramControl);
        case ATVSCANMANAGER_SET_PROG_CTRL:
            return serveTraced("ATVSCANMANAGER_SET_PROG_CTRL", data, reply, &I::setProgramControl);
        case ATVSCANMANAGER_GET_PROG_MISC_INFO: return onProgramMiscInfo(data, reply);
        case ATVSCANMANAGER_SET_PROG_MISC_INFO:
            return serveTraced("ATVSCANMANAGER_SET_PROG_MISC_INFO", data, reply, &I::setAtvProgramMiscInfo);
        case ATVSCANMANAGER_GETNTSCANTENNA:
            return serveTraced("ATVSCANMANAGER_GETNTSCANTENNA", data, reply, &I::getNtscAntenna);
        case ATVSCANMANAGER_SETNTSCANTENNA:
            return serveTraced("ATVSCANMANAGER_SETNTSCANTENNA", data, reply, &I::setNtscAntenna);
        case DTVSCANMANAGER_GET_REGION_NETWORKS: return onRegionNetworks(data, reply);
        case DTVSCANMANAGER_PAUSE_SCAN: return serveTraced("DTVSCANMANAGER_PAUSE_SCAN", data, reply, &I::pauseScan);
        case DTVSCANMANAGER_RESUME_SCAN:
            return serveTraced("DTVSCANMANAGER_RESUME_SCAN", data, reply, &I::resumeScan);
        case DTVSCANMANAGER_SET_BANDWIDTH:
            return serveTraced("DTVSCANMANAGER_SET_BANDWIDTH", data, reply, &I::setBandwidth);
        case DTVSCANMANAGER_START_AUTO_SCAN:
            return serveTraced("DTVSCANMANAGER_START_AUTO_SCAN", data, reply, &I::startAutoScan);
        case DTVSCANMANAGER_START_AUTO_UPDATE_SCAN:
            return serveTraced("DTVSCANMANAGER_START_AUTO_UPDATE_SCAN", data, reply, &I::startAutoUpdateScan);
        case DTVSCANMANAGER_START_FULL_SCAN:
            return serveTraced("DTVSCANMANAGER_START_FULL_SCAN", data, reply, &I::startFullScan);
        case DTVSCANMANAGER_START_MANUAL_SCAN:
            return serveTraced("DTVSCANMANAGER_START_MANUAL_SCAN", data, reply, &I::startManualScan);
        case DTVSCANMANAGER_START_STANDBY_SCAN:
            return serveTraced("DTVSCANMANAGER_START_STANDBY_SCAN", data, reply, &I::startStandbyScan);
        case DTVSCANMANAGER_STOP_SCAN: return serveTraced("DTVSCANMANAGER_STOP_SCAN", data, reply, &I::stopScan);
        case DTVSCANMANAGER_GET_REGION_INFO: return onRegionInfo(data, reply);
        case DVBSCANMANAGER_GET_DEFAULT_HOMING_CHANNEL_FREQ:
            return serveTraced("DVBSCANMANAGER_GET_DEFAULT_HOMING_CHANNEL_FREQ", data, reply,
                               &I::getDefaultHomingChannelFrequency);
        case DVBSCANMANAGER_GET_DEFAULT_NETWORK_ID:
            return serveTraced("DVBSCANMANAGER_GET_DEFAULT_NETWORK_ID", data, reply, &I::getDefaultNetworkId);
        case DVBSCANMANAGER_SET_CABLE_OPERATOR:
            return serveTraced("DVBSCANMANAGER_SET_CABLE_OPERATOR", data, reply, &I::setCableOperator);
        case DVBSCANMANAGER_SET_SCAN_PARAM:
            return serveTraced("DVBSCANMANAGER_SET_SCAN_PARAM", data, reply, &I::setScanParam);
        case DVBSCANMANAGER_START_QUICK_SCAN:
            return serveTraced("DVBSCANMANAGER_START_QUICK_SCAN", data, reply, &I::startQuickScan);
        case DVBSCANMANAGER_RESOLVE_CONFLICT_LCN:
            return serveTraced("DVBSCANMANAGER_RESOLVE_CONFLICT_LCN", data, reply, &I::resolveConflictLcn);
        case DVBSCANMANAGER_SET_REGION: return serveTraced("DVBSCANMANAGER_SET_REGION", data, reply, &I::setRegion);
        case SETDEBUGMODE: return serve(data, reply, &I::setDebugMode);
        case ATVSCANMANAGER_CONNECTDATABASE:
            return serveTraced("ATVSCANMANAGER_CONNECTDATABASE", data, reply, &I::connectDatabase);
        case ATVSCANMANAGER_COMMOND_CMD:
            return serveTraced("ATVSCANMANAGER_COMMOND_CMD", data, reply, &I::commondCmd);
        case DVBSCANMANAGER_UPDATE_SAME_PROGRAM:
            return serveTraced("DVBSCANMANAGER_UPDATE_SAME_PROGRAM", data, reply, &I::UpdateSameProgram);
        case DVBSCANMANAGER_SET_DVBS_SCAN_PARAM: return onDvbsScanParam(data, reply);
        // Codes outside the enum go to the base class, which answers binder's own requests, such
        // as the one for the interface descriptor, and returns UNKNOWN_TRANSACTION for codes it
        // does not know.
        default: return BBinder::onTransact(code, data, reply, flags);
    }
}

status_t BnScanManagerImpl::onStationName(const Parcel& data, Parcel* reply) {
    traceLine("Receive ", "ATVSCANMANAGER_GET_STATION_NAME");
    // The token stands at the front of the request, so it is checked before the programme number
    // is read. A refused request returns before the implementation is called or a name is written.
    if (!admits(data)) return PERMISSION_DENIED;
    const int32_t programNo = read<int32_t>(data);
    // Starts empty, so an implementation that has no name to give and leaves it alone produces an
    // empty string in the reply, not a missing field.
    String8 stationName;
    getAtvStationName(programNo, stationName);
    write(*reply, stationName);
    return NO_ERROR;
}

status_t BnScanManagerImpl::onProgramMiscInfo(const Parcel& data, Parcel* reply) {
    traceLine("Receive ", "ATVSCANMANAGER_GET_PROG_MISC_INFO");
    if (!admits(data)) return PERMISSION_DENIED;
    const int32_t programNo = read<int32_t>(data);
    // The braces zero every number and flag and leave the name empty. An implementation that fills
    // only some fields thus sends zeros for the others instead of leftover stack contents.
    AtvProgramData atvdata = {};
    getAtvProgramMiscInfo(programNo, atvdata);
    write(*reply, atvdata);
    return NO_ERROR;
}

// The record is large; it lives on the heap for the call.
status_t BnScanManagerImpl::onRegionNetworks(const Parcel& data, Parcel* reply) {
    traceLine("Receive ", "DTVSCANMANAGER_GET_REGION_NETWORKS");
    if (!admits(data)) return PERMISSION_DENIED;
    // The parentheses after the type matter: they zero the count and the IDs, where a plain new
    // would leave them undefined. If the implementation adds nothing, the count is 0 and no pairs
    // follow it; with 3 networks, 3 pairs go out and not the 254 the record has room for.
    const std::unique_ptr<DtvNetworkRegionInfo> info(new DtvNetworkRegionInfo());
    getRegionNetworks(*info);
    write(*reply, *info);
    return NO_ERROR;
}

// The service's status stays with the service.
status_t BnScanManagerImpl::onRegionInfo(const Parcel& data, Parcel* reply) {
    // The trace line is printed here because the pass-through helper is given no name to print.
    traceLine("Receive ", "DTVSCANMANAGER_GET_REGION_INFO");
    return servePassThrough(data, reply, &IScanManagerImpl::_getRegionInfo);
}

// The implementation's result is the status of the call.
status_t BnScanManagerImpl::onDvbsScanParam(const Parcel& data, Parcel* reply) {
    traceLine("Receive ", "DVBSCANMANAGER_SET_DVBS_SCAN_PARAM");
    if (!admits(data)) return PERMISSION_DENIED;
    // A result of true becomes status 1 and false becomes 0, which is NO_ERROR. Nothing is written
    // to the reply here, since that is left to the implementation. The token has been checked
    // already, and what follows it in data is for the implementation to read.
    return setDvbsScanParam(data, reply) ? 1 : 0;
}

}  // namespace android
