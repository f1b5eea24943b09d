#ifndef BINDER_IPCTHREADSTATE_H
#define BINDER_IPCTHREADSTATE_H

#include <stdint.h>
#include <sys/types.h>

#include <map>
#include <memory>
#include <vector>

#include <binder/Parcel.h>
#include <binder/ProcessState.h>

namespace android {

namespace ipc {
class LaneArea;
struct LaneEnd;
struct Message;
}  // namespace ipc

// One thread's connection to the binder driver.
class IPCThreadState {
public:
    static IPCThreadState* self();
    // This thread's state if it has one already, else null (nothing is made).
    static IPCThreadState* selfOrNull();

    sp<ProcessState> process();

    pid_t getCallingPid() const;
    uid_t getCallingUid() const;
    // Makes this process the caller (for calls made on a caller's behalf)
    // and returns a token that gives the caller back.
    int64_t clearCallingIdentity();
    void restoreCallingIdentity(int64_t token);

    void joinThreadPool(bool isMain = true);
    // Commands are written to the driver as they are made, so nothing waits here.
    void flushCommands();

    status_t transact(int32_t handle, uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags);

private:
    IPCThreadState();
    ~IPCThreadState();

    static void threadDestructor(void* st);
    static bool fitsOneTransaction(const Parcel& p);
    // The status a reply travels with: the service's error, FAILED_TRANSACTION
    // for one too large, else NO_ERROR, and only then with its data.
    static status_t replyStatus(const Parcel& reply, status_t error);

    bool connect();
    void dropConnection();
    bool awaitWork();
    status_t send(uint32_t type, uint32_t flags, uint64_t target, uint64_t id, uint32_t code, int32_t status,
                  const Parcel* parcel);
    status_t receive(ipc::Message* msg);
    status_t waitForResponse(Parcel* reply, bool untilAck);
    void executeCommand(const ipc::Message& msg);
    void executeTransaction(const ipc::Message& msg);
    void sendReply(uint64_t id, const Parcel& reply, status_t error);
    void unflatten(const ipc::Message& msg, Parcel* parcel);
    int takePassedFd();
    void dropPassedFd();

    // Lanes.cpp: plain calls over a lane, on both sides
    ipc::LaneEnd* laneFor(int32_t handle);
    void dropLanesOfGoneHandles();
    void installLane(const ipc::Message& msg);
    void dropLane(int32_t handle);
    bool laneTransact(int32_t handle, ipc::LaneEnd* lane, uint32_t code, const Parcel& data, Parcel* reply,
                      status_t* status);
    status_t awaitLaneCall(int32_t handle, uint64_t laneId, uint32_t call, Parcel* reply);
    void startLane(const ipc::Message& msg);
    void serveLane(int fd, const sp<BBinder>& target, pid_t pid, uid_t uid, uint64_t laneId);
    static bool callBehind(int fd);
    bool serveLaneCall(const sp<BBinder>& target, const ipc::Message& msg, Parcel* data, Parcel* reply);
    bool answerLaneCall(const Parcel& reply, status_t error);
    status_t moveLaneCall();
    status_t moveLaneCallForCallOut();

    // The lane call this thread serves, if any.
    struct LaneCall {
        int fd = -1;
        ipc::LaneArea* area = nullptr;
        uint64_t lane = 0;
        uint32_t call = 0;  // its number on the lane
        pid_t pid = 0;
        uid_t uid = 0;
        bool active = false;
        bool moved = false;     // it went over to the driver, as transaction `txn`
        bool orphaned = false;  // nobody waits for it any more
        uint64_t txn = 0;
    };

    friend class BpBinder;  // reads mTargetDied

    const sp<ProcessState> mProcess;
    const pid_t mMyPid;
    int mFd;
    pid_t mCallingPid;
    uid_t mCallingUid;
    std::vector<uint8_t> mIn;
    int mPassedFd;  // a descriptor the latest message brought, until taken
    int mServing;   // calls this thread serves: its own calls then go through the driver
    bool mTargetDied;  // the latest call failed as its target's process had gone
    bool mLeftPool;    // the driver let this pool thread go: it ends once back in its loop
    LaneCall mLaneCall;
    std::map<int32_t, std::shared_ptr<ipc::LaneEnd>> mLanes;  // by handle
    uint32_t mHandlesGoneSeen = 0;
};

}  // namespace android

#endif
