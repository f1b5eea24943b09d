/*
 * Defines the contract between channel manager clients and the service: the transaction codes, the
 * operations behind them, and the stub that turns an incoming code back into a method call. A
 * request arrives at BnChannelManager::onTransact, which picks the operation by code, reads the
 * arguments from the parcel and calls the virtual method that a service subclass implements.
 * Operations that answer through a pointer or a String8 reference have private handlers, which
 * supply the storage and write it to the reply. Client and service must be built with the same
 * codes and parameter types.
 */
#ifndef CHANNELMANAGER_ICHANNELMANAGER_H
#define CHANNELMANAGER_ICHANNELMANAGER_H

#include <stdint.h>

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <utils/String8.h>

#include <channelmanager/ChannelManagerTypes.h>
#include <serviceclient/Stub.h>

namespace android {

// The channel manager service's requests. The codes do not follow the
// order of the operations; 19 is not assigned.
class IChannelManager : public IInterface {
public:
    // Declares the interface descriptor and asInterface; the matching IMPLEMENT_META_INTERFACE has
    // to be expanded once in a source file.
    DECLARE_META_INTERFACE(ChannelManager)

    enum {
        // These values travel between processes, so renumbering one side alone makes it run a
        // different operation: with 11 and 12 swapped, a programUp request would arrive as
        // programDown.
        DISCONNECT = 1,
        CHANNELMANAGER_addProgramToFavorite = 2,
        CHANNELMANAGER_changeToFirstService = 3,
        CHANNELMANAGER_deleteProgramFavorite = 4,
        CHANNELMANAGER_SetProgramName = 5,
        CHANNELMANAGER_GetProgramInfo = 6,
        CHANNELMANAGER_ReturnToPreviousProgram = 7,
        CHANNELMANAGER_SelectProgram = 8,
        CHANNELMANAGER_ProgramsSwitch = 9,
        CHANNELMANAGER_GetCurrChannelNumber = 10,
        CHANNELMANAGER_ProgramUp = 11,
        CHANNELMANAGER_ProgramDown = 12,
        CHANNELMANAGER_SetProgramAttributes = 13,
        CHANNELMANAGER_GetProgramAttributes = 14,
        CHANNELMANAGER_ProgramMove = 15,
        CHANNELMANAGER_GetProgramName = 16,
        CHANNELMANAGER_GetProgramCount = 17,
        CHANNELMANAGER_GetNvodSrvCount = 18,
        // The explicit value matters here: left to count on from 18, this would become 19 and no
        // longer match a peer that sends 20.
        CHANNELMANAGER_UpdateSscPara = 20,
        SETDEBUGMODE = 21,
        CHANNELMANAGER_ATSC_selectProgram = 22,
        CHANNELMANAGER_ATSC_setProgramName = 23,
        CHANNELMANAGER_ATSC_getProgramInfo = 24,
        CHANNELMANAGER_ATSC_getCurrentProgramInfo = 25,
        CHANNELMANAGER_ATSC_changeDtvToFirstService = 26,
        CHANNELMANAGER_ATSC_deleteAllMainList = 27,
        CHANNELMANAGER_ATSC_deleteDtvMainList = 28,
        CHANNELMANAGER_ATSC_deleteAtvMainList = 29,
        CHANNELMANAGER_ATSC_deleteChannelInfoByRf = 30,
        CHANNELMANAGER_ATSC_getCurrentChannelInfo = 31,
        CHANNELMANAGER_ATSC_changeProgramList = 32,
        CHANNELMANAGER_ATSC_getProgramInfoById = 33,
        CHANNELMANAGER_genMixProgList = 34,
    };

    virtual void disconnect() = 0;
    virtual void addProgramToFavorite(int32_t favoriteId, int32_t programNo, int16_t programType,
                                      int32_t programId) = 0;
    virtual bool changeToFirstService(int32_t enInputType, int32_t enServiceType) = 0;
    virtual bool genMixProgList(bool backup) = 0;
    virtual void deleteProgramFromFavorite(int32_t favoriteId, int32_t programNo, int16_t programType,
                                           int32_t programId) = 0;
    virtual int32_t getCurrChannelNumber() = 0;
    // The type and id are narrower here than in setProgramAttribute, int8_t and int16_t against
    // int16_t and int32_t, so the two argument lists are not interchangeable.
    virtual bool getProgramAttribute(int32_t enProgramAttribute, int32_t programNo, int8_t programType,
                                     int16_t programId) = 0;
    virtual int32_t getProgramCount(int32_t programCountType) = 0;
    // Although query is a non-const reference, the stub does not send changes to it back. On the
    // service side pResult points to a local of the stub, so an implementation must fill it before
    // returning and must not keep the pointer.
    virtual void getProgramInfo(ProgramInfoQueryCriteria& query, int32_t programInfoType, ProgramInfo* pResult) = 0;
    virtual void getProgramName(int32_t u32ProgNumber, int16_t ProgType, int16_t ProgID, String8& sProgName) = 0;
    virtual void moveProgram(int32_t progSourcePosition, int32_t progTargetPosition) = 0;
    virtual void programDown(int32_t progLoopType) = 0;
    virtual void programUp(int32_t progLoopType) = 0;
    virtual void returnToPreviousProgram() = 0;
    virtual void selectProgram(int32_t u32ProgNumber, int8_t u8ProgType, int16_t u16ProgID) = 0;
    virtual void setProgramAttribute(int32_t enProgramAttribute, int32_t programNo, int16_t programType,
                                     int32_t programId, bool attributeValue) = 0;
    virtual void setProgramName(int32_t programNum, int16_t programType, int32_t programId,
                                String8 porgramName) = 0;
    virtual void switchPrograms(int32_t srcProgramId, int32_t destProgramId) = 0;
    virtual int32_t getNvodReferenceServicesCount() = 0;
    // Not carried by the protocol: the proxy sends nothing and leaves info as it was.
    virtual void getNvodReferenceServicesInfo(int32_t maxProgNum, GetServiceInfos& info) = 0;
    virtual bool UpdateSscPara() = 0;
    virtual void setDebugMode(bool mode) = 0;
    // Overloads the three-argument selectProgram under a code of its own, 22 against 8. A class
    // that overrides just one overload hides the other from calls made through that class.
    virtual bool selectProgram(uint16_t u16MajorNumber, uint16_t u16MinorNumber) = 0;
    virtual void setProgramName(uint16_t u16MajorNumber, uint16_t u16MinorNumber, String8 porgramName) = 0;
    virtual void getProgramInfo(int32_t queryIndex, ProgramInfo* pResult) = 0;
    virtual void getCurrentProgramInfo(ProgramInfo* pResult) = 0;
    // Go by the declared type, not the prefix in the parameter name: this one is int32_t, while
    // u8RfCh in deleteChannelInformationByRf is int16_t.
    virtual bool changeDtvToManualFirstService(int32_t u16RfCh) = 0;
    virtual bool deleteAllMainList() = 0;
    virtual bool deleteDtvMainList() = 0;
    virtual bool deleteAtvMainList() = 0;
    virtual bool deleteChannelInformationByRf(int16_t u8RfCh) = 0;
    virtual void getCurrentChannelInformation(ChannelInfo* pResult) = 0;
    virtual bool changeProgramList() = 0;
    // Pass-through: request (its interface token written by the caller) is
    // sent as it is and the service writes reply; the layout is the service's.
    virtual status_t getProgramInfoById(const Parcel& request, Parcel* reply) = 0;
};

// The service's side: unmarshals each request and calls the implementation.
class BnChannelManager : public serviceclient::Stub<IChannelManager> {
public:
    // Runs on a binder thread, and calls from different clients may overlap. The operations stay
    // pure virtual in this class, so the service must derive from it to supply them.
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags = 0) override;

private:
    // This handler and the four below exist because their operations return void and deliver the
    // result through an argument, which the stub must create before the call and marshal after it.
    status_t onQueryProgramInfo(const Parcel& data, Parcel* reply);
    status_t onProgramName(const Parcel& data, Parcel* reply);
    status_t onIndexedProgramInfo(const Parcel& data, Parcel* reply);
    status_t onCurrentProgramInfo(const Parcel& data, Parcel* reply);
    status_t onCurrentChannelInformation(const Parcel& data, Parcel* reply);
};

}  // namespace android

#endif
