/*
 * Carries IChannelManager calls to another process. Each proxy method but one sends a transaction
 * whose payload is its arguments in the order written, so order and types here must match what the
 * receiving side reads. Plain results come back through call, ProgramInfo records are read from a
 * reply parcel in the layout belonging to the code, and getProgramInfoById hands the caller's
 * parcels through.
 */
#include <channelmanager/IChannelManager.h>

#include <serviceclient/Proxy.h>

#include "ProgramInfoWire.h"

namespace android {

// Made by asInterface when the binder is not a local IChannelManager; it adds no state to that of
// its base.
class BpChannelManager : public serviceclient::Proxy<IChannelManager> {
public:
    explicit BpChannelManager(const sp<IBinder>& impl) : Proxy(impl) {}

    void disconnect() override { call(DISCONNECT); }
    void addProgramToFavorite(int32_t favoriteId, int32_t programNo, int16_t programType,
                              int32_t programId) override {
        call(CHANNELMANAGER_addProgramToFavorite, favoriteId, programNo, programType, programId);
    }
    bool changeToFirstService(int32_t enInputType, int32_t enServiceType) override {
        return call<bool>(CHANNELMANAGER_changeToFirstService, enInputType, enServiceType);
    }
    bool genMixProgList(bool backup) override { return call<bool>(CHANNELMANAGER_genMixProgList, backup); }
    void deleteProgramFromFavorite(int32_t favoriteId, int32_t programNo, int16_t programType,
                                   int32_t programId) override {
        call(CHANNELMANAGER_deleteProgramFavorite, favoriteId, programNo, programType, programId);
    }
    int32_t getCurrChannelNumber() override { return call<int32_t>(CHANNELMANAGER_GetCurrChannelNumber); }
    bool getProgramAttribute(int32_t enProgramAttribute, int32_t programNo, int8_t programType,
                             int16_t programId) override {
        return call<bool>(CHANNELMANAGER_GetProgramAttributes, enProgramAttribute, programNo, programType, programId);
    }
    int32_t getProgramCount(int32_t programCountType) override {
        return call<int32_t>(CHANNELMANAGER_GetProgramCount, programCountType);
    }

    void getProgramInfo(ProgramInfoQueryCriteria& query, int32_t programInfoType, ProgramInfo* pResult) override {
        Parcel reply;
        // Of the query three fields travel, number before queryIndex and serviceType, and
        // programInfoType follows them.
        send(CHANNELMANAGER_GetProgramInfo, reply, query.number, query.queryIndex, query.serviceType, programInfoType);
        // The layout is not in the reply, so it has to be the one the service wrote for this code;
        // another would shift the fields.
        readProgramInfo(reply, *pResult, ProgramInfoLayout::Full);
    }

    void getProgramName(int32_t u32ProgNumber, int16_t ProgType, int16_t ProgID, String8& sProgName) override {
        // The name arrives as a result and replaces the caller's string.
        sProgName.setTo(call<String8>(CHANNELMANAGER_GetProgramName, u32ProgNumber, ProgType, ProgID));
    }
    void moveProgram(int32_t progSourcePosition, int32_t progTargetPosition) override {
        call(CHANNELMANAGER_ProgramMove, progSourcePosition, progTargetPosition);
    }
    void programDown(int32_t progLoopType) override { call(CHANNELMANAGER_ProgramDown, progLoopType); }
    void programUp(int32_t progLoopType) override { call(CHANNELMANAGER_ProgramUp, progLoopType); }
    void returnToPreviousProgram() override { call(CHANNELMANAGER_ReturnToPreviousProgram); }
    void selectProgram(int32_t u32ProgNumber, int8_t u8ProgType, int16_t u16ProgID) override {
        call(CHANNELMANAGER_SelectProgram, u32ProgNumber, u8ProgType, u16ProgID);
    }
    void setProgramAttribute(int32_t enProgramAttribute, int32_t programNo, int16_t programType, int32_t programId,
                             bool attributeValue) override {
        call(CHANNELMANAGER_SetProgramAttributes, enProgramAttribute, programNo, programType, programId,
             attributeValue);
    }
    void setProgramName(int32_t programNum, int16_t programType, int32_t programId, String8 porgramName) override {
        // Overloads share a name but not a code, so the service can tell this four-value payload
        // from the major and minor form.
        call(CHANNELMANAGER_SetProgramName, programNum, programType, programId, porgramName);
    }
    void switchPrograms(int32_t srcProgramId, int32_t destProgramId) override {
        call(CHANNELMANAGER_ProgramsSwitch, srcProgramId, destProgramId);
    }
    int32_t getNvodReferenceServicesCount() override { return call<int32_t>(CHANNELMANAGER_GetNvodSrvCount); }
    // Sends nothing, so info stays as it was.
    void getNvodReferenceServicesInfo(int32_t /*maxProgNum*/, GetServiceInfos& /*info*/) override {}
    bool UpdateSscPara() override { return call<bool>(CHANNELMANAGER_UpdateSscPara); }
    void setDebugMode(bool mode) override { call(SETDEBUGMODE, mode); }
    bool selectProgram(uint16_t u16MajorNumber, uint16_t u16MinorNumber) override {
        // A code of its own and a bool result set this apart from the selectProgram with three
        // arguments, which returns nothing.
        return call<bool>(CHANNELMANAGER_ATSC_selectProgram, u16MajorNumber, u16MinorNumber);
    }
    void setProgramName(uint16_t u16MajorNumber, uint16_t u16MinorNumber, String8 porgramName) override {
        call(CHANNELMANAGER_ATSC_setProgramName, u16MajorNumber, u16MinorNumber, porgramName);
    }

    void getProgramInfo(int32_t queryIndex, ProgramInfo* pResult) override {
        Parcel reply;
        send(CHANNELMANAGER_ATSC_getProgramInfo, reply, queryIndex);
        // queryIndex, screenMuteStatus, frequency, transportStreamId, serviceId and antennaType
        // are not in the short reply; *pResult keeps the caller's values there.
        readProgramInfo(reply, *pResult, ProgramInfoLayout::Short);
    }

    void getCurrentProgramInfo(ProgramInfo* pResult) override {
        Parcel reply;
        send(CHANNELMANAGER_ATSC_getCurrentProgramInfo, reply);
        // As the short reply plus screenMuteStatus, which comes after serviceType and before
        // serviceName.
        readProgramInfo(reply, *pResult, ProgramInfoLayout::Current);
    }

    bool changeDtvToManualFirstService(int32_t u16RfCh) override {
        return call<bool>(CHANNELMANAGER_ATSC_changeDtvToFirstService, u16RfCh);
    }
    bool deleteAllMainList() override { return call<bool>(CHANNELMANAGER_ATSC_deleteAllMainList); }
    bool deleteDtvMainList() override { return call<bool>(CHANNELMANAGER_ATSC_deleteDtvMainList); }
    bool deleteAtvMainList() override { return call<bool>(CHANNELMANAGER_ATSC_deleteAtvMainList); }
    bool deleteChannelInformationByRf(int16_t u8RfCh) override {
        return call<bool>(CHANNELMANAGER_ATSC_deleteChannelInfoByRf, u8RfCh);
    }
    // Replaces the whole record, unlike the ProgramInfo methods, where fields outside the layout
    // survive.
    void getCurrentChannelInformation(ChannelInfo* pResult) override {
        *pResult = call<ChannelInfo>(CHANNELMANAGER_ATSC_getCurrentChannelInfo);
    }
    bool changeProgramList() override { return call<bool>(CHANNELMANAGER_ATSC_changeProgramList); }

    status_t getProgramInfoById(const Parcel& request, Parcel* reply) override {
        // Neither packed nor read here: the caller writes the request and reads the reply, so it
        // must know their form.
        return passThrough(CHANNELMANAGER_ATSC_getProgramInfoById, request, reply);
    }
};

// Defines the descriptor and asInterface, which creates the class named Bp plus the first
// argument; the string is the token that both sides must share.
IMPLEMENT_META_INTERFACE(ChannelManager, "koral.IChannelManager")

}  // namespace android
