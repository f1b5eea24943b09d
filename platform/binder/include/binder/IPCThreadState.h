#ifndef BINDER_IPCTHREADSTATE_H
#define BINDER_IPCTHREADSTATE_H

#include <stdint.h>
#include <sys/types.h>

#include <vector>

#include <binder/Parcel.h>
#include <binder/ProcessState.h>

namespace android {

namespace ipc { struct Message; }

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

    bool connect();
    status_t send(uint32_t type, uint32_t flags, uint64_t target, uint64_t id, uint32_t code, int32_t status,
                  const Parcel* parcel);
    status_t receive(ipc::Message* msg);
    status_t waitForResponse(Parcel* reply, bool untilAck);
    void executeCommand(const ipc::Message& msg);
    void executeTransaction(const ipc::Message& msg);
    void sendReply(const ipc::Message& msg, const Parcel& reply, status_t error);
    void unflatten(const ipc::Message& msg, Parcel* parcel);

    const sp<ProcessState> mProcess;
    const pid_t mMyPid;
    int mFd;
    pid_t mCallingPid;
    uid_t mCallingUid;
    std::vector<uint8_t> mIn;
};

}  // namespace android

#endif
