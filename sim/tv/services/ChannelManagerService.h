// The channel manager: the model's channel lists, their counts and current
// programs, and the walk through them.
#ifndef TVSIM_CHANNELMANAGERSERVICE_H
#define TVSIM_CHANNELMANAGERSERVICE_H

#include <channelmanager/IChannelManagerClient.h>
#include <channelmanager/IChannelManagerService.h>

#include "Service.h"

namespace tvsim {

using android::ChannelInfo;
using android::GetServiceInfos;
using android::Parcel;
using android::ProgramInfo;
using android::ProgramInfoQueryCriteria;
using android::status_t;
using android::String8;

using ChannelManagerContext = Service<android::IChannelManagerClient>;

// Declares no data of its own: lists and settings are reached through the inherited mCtx, and
// construction is left to the inherited constructors. Overloads are told apart by their parameter
// types alone, so changing a width here can redirect a call or break an override.
class ChannelManagerConnection : public Connection<android::BnChannelManager, ChannelManagerContext> {
public:
    using Connection::Connection;

    void disconnect() override;
    bool changeToFirstService(int32_t enInputType, int32_t enServiceType) override;
    int32_t getCurrChannelNumber() override;
    int32_t getProgramCount(int32_t programCountType) override;
    // pResult must not be null, as it is written even when nothing is found; the same holds for
    // the other calls with a pResult. query is only read, although it is passed by non-const
    // reference.
    void getProgramInfo(ProgramInfoQueryCriteria& query, int32_t programInfoType, ProgramInfo* pResult) override;
    void getProgramName(int32_t u32ProgNumber, int16_t ProgType, int16_t ProgID, String8& sProgName) override;
    void programDown(int32_t progLoopType) override;
    void programUp(int32_t progLoopType) override;
    // Returns nothing, so a client cannot learn from this overload whether the program was found;
    // the overload by major number passes on the result of the selection.
    void selectProgram(int32_t u32ProgNumber, int8_t u8ProgType, int16_t u16ProgID) override;
    bool selectProgram(uint16_t u16MajorNumber, uint16_t u16MinorNumber) override;
    void setProgramName(int32_t programNum, int16_t programType, int32_t programId, String8 porgramName) override;
    void setProgramName(uint16_t u16MajorNumber, uint16_t u16MinorNumber, String8 porgramName) override;
    // Gives the same record as the criteria overload asked for the database index, without needing
    // a criteria object.
    void getProgramInfo(int32_t queryIndex, ProgramInfo* pResult) override;
    void getCurrentProgramInfo(ProgramInfo* pResult) override;
    bool deleteAllMainList() override;
    bool deleteDtvMainList() override;
    bool deleteAtvMainList() override;
    void getCurrentChannelInformation(ChannelInfo* pResult) override;
    status_t getProgramInfoById(const Parcel& request, Parcel* reply) override;

    // Requests the model does not use.
    void addProgramToFavorite(int32_t favoriteId, int32_t programNo, int16_t programType, int32_t programId) override;
    bool genMixProgList(bool backup) override;
    void deleteProgramFromFavorite(int32_t favoriteId, int32_t programNo, int16_t programType,
                                   int32_t programId) override;
    // programId does not influence the answer; programs sharing number and type share their
    // attributes.
    bool getProgramAttribute(int32_t enProgramAttribute, int32_t programNo, int8_t programType,
                             int16_t programId) override;
    void moveProgram(int32_t progSourcePosition, int32_t progTargetPosition) override;
    void returnToPreviousProgram() override;
    // The value lands in the settings and not in the channel lists, so clearing a list does not
    // remove it.
    void setProgramAttribute(int32_t enProgramAttribute, int32_t programNo, int16_t programType, int32_t programId,
                             bool attributeValue) override;
    void switchPrograms(int32_t srcProgramId, int32_t destProgramId) override;
    int32_t getNvodReferenceServicesCount() override;
    void getNvodReferenceServicesInfo(int32_t maxProgNum, GetServiceInfos& info) override;
    bool UpdateSscPara() override;
    void setDebugMode(bool mode) override;
    bool changeDtvToManualFirstService(int32_t u16RfCh) override;
    bool deleteChannelInformationByRf(int16_t u8RfCh) override;
    bool changeProgramList() override;

private:
    // Read-only helper for the criteria overload of getProgramInfo; it neither traces nor changes
    // the current program.
    ProgramView query(const ProgramInfoQueryCriteria& query, int32_t programInfoType);
};

using ChannelManagerEntry = Entry<android::BnChannelManagerService, android::IChannelManager, ChannelManagerConnection>;

}  // namespace tvsim

#endif
