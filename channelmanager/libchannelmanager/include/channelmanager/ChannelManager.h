#ifndef CHANNELMANAGER_CHANNELMANAGER_H
#define CHANNELMANAGER_CHANNELMANAGER_H

#include <stdint.h>

#include <binder/IBinder.h>
#include <binder/Parcel.h>
#include <utils/Mutex.h>
#include <utils/String8.h>

#include <channelmanager/ChannelManagerListener.h>
#include <channelmanager/ChannelManagerTypes.h>
#include <channelmanager/IChannelManager.h>
#include <channelmanager/IChannelManagerClient.h>
#include <channelmanager/IChannelManagerService.h>
#include <serviceclient/SharedRef.h>

namespace android {

// The program's way to the channel manager service. Each object made by
// connect() holds a connection of its own, until disconnect() or the
// death of that connection; it is never connected again.
class ChannelManager : public BnChannelManagerClient, public IBinder::DeathRecipient {
public:
    // Watches the service entry object: its death makes the next lookup start afresh.
    class DeathNotifier : public IBinder::DeathRecipient {
    public:
        DeathNotifier() {}
        ~DeathNotifier() override;
        void binderDied(const wp<IBinder>& who) override;
    };

    ChannelManager();
    ~ChannelManager() override;

    static const sp<IChannelManagerService>& getChannelManagerService();
    static sp<ChannelManager> connect();
    void disconnect();
    status_t setListener(const sp<ChannelManagerListener>& listener);

    // Events, forwarded to the listener.
    void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    virtual void PostEvent_QvServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2);

    // Death of this object's connection.
    void binderDied(const wp<IBinder>& who) override;

    // Requests on this object's connection; without one each returns its
    // default and sends nothing.
    void addProgramToFavorite(int32_t favoriteId, int32_t programNo, int16_t programType, int32_t programId);
    bool changeToFirstService(int32_t enInputType, int32_t enServiceType);
    bool genMixProgList(bool backup);
    void deleteProgramFromFavorite(int32_t favoriteId, int32_t programNo, int16_t programType, int32_t programId);
    int32_t getCurrChannelNumber();
    bool getProgramAttribute(int32_t enProgramAttribute, int32_t programNo, int8_t programType, int16_t programId);
    int32_t getProgramCount(int32_t programCountType);
    void getProgramInfo(ProgramInfoQueryCriteria& query, int32_t programInfoType, ProgramInfo* pResult);
    void getProgramName(int32_t u32ProgNumber, int16_t ProgType, int16_t ProgID, String8& sProgName);
    void moveProgram(int32_t progSourcePosition, int32_t progTargetPosition);
    void programDown(int32_t progLoopType);
    void programUp(int32_t progLoopType);
    void returnToPreviousProgram();
    void selectProgram(int32_t u32ProgNumber, int8_t u8ProgType, int16_t u16ProgID);
    void setProgramAttribute(int32_t enProgramAttribute, int32_t programNo, int16_t programType, int32_t programId,
                             bool attributeValue);
    void setProgramName(int32_t programNum, int16_t programType, int32_t programId, String8 porgramName);
    void switchPrograms(int32_t srcProgramId, int32_t destProgramId);
    int32_t getNvodReferenceServicesCount();
    void getNvodReferenceServicesInfo(int32_t maxProgNum, GetServiceInfos& info);
    bool UpdateSscPara();
    void setDebugMode(bool mode);
    bool selectProgram(uint16_t u16MajorNumber, uint16_t u16MinorNumber);
    void setProgramName(uint16_t u16MajorNumber, uint16_t u16MinorNumber, String8 porgramName);
    void getProgramInfo(int32_t queryIndex, ProgramInfo* pResult);
    void getCurrentProgramInfo(ProgramInfo* pResult);
    bool changeDtvToManualFirstService(int32_t u16RfCh);
    bool deleteAllMainList();
    bool deleteDtvMainList();
    bool deleteAtvMainList();
    bool deleteChannelInformationByRf(int16_t u8RfCh);
    void getCurrentChannelInformation(ChannelInfo* pResult);
    bool changeProgramList();
    status_t getProgramInfoById(const Parcel& request, Parcel* reply);

private:
    static Mutex mLock;
    static sp<IChannelManagerService> mChannelManagerService;
    static sp<DeathNotifier> mDeathNotifier;

    // Cleared by disconnect and by binderDied (on a binder thread) while
    // requests read it: each request takes its own strong copy.
    serviceclient::SharedRef<IChannelManager> mChannelManager;
    sp<ChannelManagerListener> mListener;
};

}  // namespace android

#endif
