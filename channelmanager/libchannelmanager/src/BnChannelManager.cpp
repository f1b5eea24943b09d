/*
 * Implements the service side of IChannelManager, from transaction code to method call and reply.
 * Operations with plain arguments and a returned value, or none, go through serve, which gets the
 * parcels and a member pointer. The five that fill a caller's record or string go through the
 * handlers below, which check the request, read the arguments, call the implementation on local
 * storage and marshal that storage. Program records share replyProgram, with a layout chosen by
 * the request, so the client has to read the reply in the same layout.
 */
#include <channelmanager/IChannelManager.h>

#include <serviceclient/Marshal.h>

#include "ProgramInfoWire.h"

namespace android {

using serviceclient::read;
using serviceclient::write;

status_t BnChannelManager::onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) {
    switch (code) {
        case DISCONNECT: return serve(data, reply, &IChannelManager::disconnect);
        case CHANNELMANAGER_addProgramToFavorite: return serve(data, reply, &IChannelManager::addProgramToFavorite);
        case CHANNELMANAGER_changeToFirstService: return serve(data, reply, &IChannelManager::changeToFirstService);
        case CHANNELMANAGER_genMixProgList: return serve(data, reply, &IChannelManager::genMixProgList);
        case CHANNELMANAGER_deleteProgramFavorite:
            return serve(data, reply, &IChannelManager::deleteProgramFromFavorite);
        case CHANNELMANAGER_GetCurrChannelNumber: return serve(data, reply, &IChannelManager::getCurrChannelNumber);
        // The member pointer is all that describes the arguments here, so changing a parameter
        // type in IChannelManager also changes what this request must contain.
        case CHANNELMANAGER_GetProgramAttributes: return serve(data, reply, &IChannelManager::getProgramAttribute);
        case CHANNELMANAGER_GetProgramCount: return serve(data, reply, &IChannelManager::getProgramCount);
        case CHANNELMANAGER_GetProgramInfo: return onQueryProgramInfo(data, reply);
        case CHANNELMANAGER_GetProgramName: return onProgramName(data, reply);
        case CHANNELMANAGER_ProgramMove: return serve(data, reply, &IChannelManager::moveProgram);
        case CHANNELMANAGER_ProgramDown: return serve(data, reply, &IChannelManager::programDown);
        case CHANNELMANAGER_ProgramUp: return serve(data, reply, &IChannelManager::programUp);
        case CHANNELMANAGER_ReturnToPreviousProgram:
            return serve(data, reply, &IChannelManager::returnToPreviousProgram);
        case CHANNELMANAGER_SelectProgram:
            // selectProgram is overloaded, so its bare address would be ambiguous. The written
            // signature picks the overload: code 8 takes number, type and id, while code 22 below
            // takes major and minor number and returns a bool.
            return serve<void(int32_t, int8_t, int16_t)>(data, reply, &IChannelManager::selectProgram);
        case CHANNELMANAGER_SetProgramAttributes: return serve(data, reply, &IChannelManager::setProgramAttribute);
        case CHANNELMANAGER_SetProgramName:
            return serve<void(int32_t, int16_t, int32_t, String8)>(data, reply, &IChannelManager::setProgramName);
        case CHANNELMANAGER_ProgramsSwitch: return serve(data, reply, &IChannelManager::switchPrograms);
        case CHANNELMANAGER_GetNvodSrvCount:
            return serve(data, reply, &IChannelManager::getNvodReferenceServicesCount);
        case CHANNELMANAGER_UpdateSscPara: return serve(data, reply, &IChannelManager::UpdateSscPara);
        case SETDEBUGMODE: return serve(data, reply, &IChannelManager::setDebugMode);
        case CHANNELMANAGER_ATSC_selectProgram:
            return serve<bool(uint16_t, uint16_t)>(data, reply, &IChannelManager::selectProgram);
        case CHANNELMANAGER_ATSC_setProgramName:
            return serve<void(uint16_t, uint16_t, String8)>(data, reply, &IChannelManager::setProgramName);
        case CHANNELMANAGER_ATSC_getProgramInfo: return onIndexedProgramInfo(data, reply);
        case CHANNELMANAGER_ATSC_getCurrentProgramInfo: return onCurrentProgramInfo(data, reply);
        case CHANNELMANAGER_ATSC_changeDtvToFirstService:
            return serve(data, reply, &IChannelManager::changeDtvToManualFirstService);
        case CHANNELMANAGER_ATSC_deleteAllMainList: return serve(data, reply, &IChannelManager::deleteAllMainList);
        case CHANNELMANAGER_ATSC_deleteDtvMainList: return serve(data, reply, &IChannelManager::deleteDtvMainList);
        case CHANNELMANAGER_ATSC_deleteAtvMainList: return serve(data, reply, &IChannelManager::deleteAtvMainList);
        case CHANNELMANAGER_ATSC_deleteChannelInfoByRf:
            return serve(data, reply, &IChannelManager::deleteChannelInformationByRf);
        case CHANNELMANAGER_ATSC_getCurrentChannelInfo: return onCurrentChannelInformation(data, reply);
        case CHANNELMANAGER_ATSC_changeProgramList: return serve(data, reply, &IChannelManager::changeProgramList);
        case CHANNELMANAGER_ATSC_getProgramInfoById:
            // This member takes the parcels themselves instead of typed arguments, hence a
            // separate helper.
            return servePassThrough(data, reply, &IChannelManager::getProgramInfoById);
        // Codes not listed above, 19 among them, end here. BBinder answers the system's own
        // requests, such as INTERFACE_TRANSACTION, and returns UNKNOWN_TRANSACTION for codes it
        // does not know.
        default: return BBinder::onTransact(code, data, reply, flags);
    }
}

namespace {

// The record the service fills starts zeroed, so a field it leaves alone
// travels as 0 rather than as whatever the stack held.
template <typename FILL>
status_t replyProgram(Parcel* reply, ProgramInfoLayout layout, FILL&& fill) {
    ProgramInfo info = {};
    fill(&info);
    writeProgramInfo(*reply, info, layout);
    // The getters return void, so the status cannot tell a program that was not found from one
    // that was: an untouched record goes out as zeros with NO_ERROR.
    return NO_ERROR;
}

}  // namespace

status_t BnChannelManager::onQueryProgramInfo(const Parcel& data, Parcel* reply) {
    // Tested before anything else, so a refused request neither reaches the implementation nor
    // writes to the reply.
    if (!admits(data)) return PERMISSION_DENIED;
    ProgramInfoQueryCriteria query = {};
    // The parcel is read in sequence, so these statements fix the order the sender must follow:
    // number, queryIndex, serviceType, then programInfoType. Reading inside the argument list of
    // one call would not do, because C++ leaves the evaluation order of arguments open.
    query.number = read<int32_t>(data);
    query.queryIndex = read<int32_t>(data);
    query.serviceType = read<int16_t>(data);
    const int32_t programInfoType = read<int32_t>(data);
    // The lambda captures locals by reference, which holds because replyProgram calls it before
    // returning.
    return replyProgram(reply, ProgramInfoLayout::Full,
                        [&](ProgramInfo* info) { getProgramInfo(query, programInfoType, info); });
}

status_t BnChannelManager::onProgramName(const Parcel& data, Parcel* reply) {
    if (!admits(data)) return PERMISSION_DENIED;
    const int32_t u32ProgNumber = read<int32_t>(data);
    const int16_t ProgType = read<int16_t>(data);
    const int16_t ProgID = read<int16_t>(data);
    // Starts empty, so a name the implementation does not set is sent as an empty string.
    String8 sProgName;
    getProgramName(u32ProgNumber, ProgType, ProgID, sProgName);
    reply->writeString8(sProgName);
    return NO_ERROR;
}

status_t BnChannelManager::onIndexedProgramInfo(const Parcel& data, Parcel* reply) {
    if (!admits(data)) return PERMISSION_DENIED;
    const int32_t queryIndex = read<int32_t>(data);
    // The int32_t argument selects the two-argument getProgramInfo, not the one taking query
    // criteria. The Short layout belongs to this request, as Full does to the criteria query.
    return replyProgram(reply, ProgramInfoLayout::Short, [&](ProgramInfo* info) { getProgramInfo(queryIndex, info); });
}

status_t BnChannelManager::onCurrentProgramInfo(const Parcel& data, Parcel* reply) {
    if (!admits(data)) return PERMISSION_DENIED;
    // Takes no arguments from the parcel, and replies in a third layout, Current.
    return replyProgram(reply, ProgramInfoLayout::Current, [&](ProgramInfo* info) { getCurrentProgramInfo(info); });
}

// Zeroed for the same reason.
status_t BnChannelManager::onCurrentChannelInformation(const Parcel& data, Parcel* reply) {
    if (!admits(data)) return PERMISSION_DENIED;
    ChannelInfo info = {};
    getCurrentChannelInformation(&info);
    // Unlike ProgramInfo, this record has one wire form, its five fields in declaration order, so
    // adding or moving a field affects the reading side too.
    write(*reply, info);
    return NO_ERROR;
}

}  // namespace android
