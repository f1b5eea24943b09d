#ifndef BINDER_PROCESSSTATE_H
#define BINDER_PROCESSSTATE_H

#include <stdint.h>
#include <sys/types.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include <binder/IBinder.h>

namespace android {

namespace ipc {
struct LaneEnd;
struct ServedLane;
}  // namespace ipc

// The process's side of the binder driver: its identity connection, its
// proxies by handle, the local objects other processes hold, its thread pool.
class ProcessState : public virtual RefBase {
public:
    static sp<ProcessState> self();

    sp<IBinder> getContextObject(const sp<IBinder>& caller);
    void setContextObject(const sp<IBinder>& object);
    bool becomeContextManager();

    void startThreadPool();
    void spawnPooledThread(bool isMain);
    status_t setThreadPoolMaxThreadCount(size_t maxThreads);

    // Runtime use.
    const std::string& socketPath() const { return mSocketPath; }
    pid_t pid() const { return mPid; }
    // A handle that arrived in a parcel brings one reference with it.
    sp<IBinder> proxyForReceivedHandle(int32_t handle);
    sp<BpBinder> lookupProxy(int32_t handle);
    void expungeHandle(int32_t handle, BpBinder* binder);
    // The driver made or dropped a node for one of our objects.
    void nodeAcquired(BBinder* local);
    void nodeReleased(uintptr_t ptr);
    status_t sendControl(uint32_t type, uint64_t arg);
    bool ensureConnected();
    // What this process's threads greet the driver with; 0 without a driver.
    uint64_t token();
    // A thread's lane to `handle`: kept while the handle is, closed when it
    // goes. False, and nothing kept, when the handle has gone already.
    bool addLane(int32_t handle, const std::shared_ptr<ipc::LaneEnd>& lane);
    void forgetLane(int32_t handle, const ipc::LaneEnd* lane);
    // The lanes this process's threads serve, to end the least recently used one when asked.
    void addServedLane(ipc::ServedLane* lane);
    void removeServedLane(ipc::ServedLane* lane);
    void reclaimLane();
    // Counts the handles that went with lanes to them; whether a handle has a proxy now.
    uint32_t handlesGone() const { return mHandlesGone.load(std::memory_order_relaxed); }
    bool hasHandle(int32_t handle);

private:
    ProcessState();
    ~ProcessState() override;

    bool connectControlLocked();
    status_t controlCallLocked(uint32_t type, uint64_t arg);

    struct Export {
        sp<IBinder> binder;
        int nodes;  // may dip below 0 when a release overtakes its acquire
    };

    // The runtime's locks, in the order they may be taken (one listed later
    // may be taken under one listed earlier, never the other way round):
    //   gProcessLock (ProcessState.cpp)  which ProcessState is this process's; held while the first
    //                one of a process (or of a forked child) is made, and so while it connects.
    //   mControlLock the control connection and the token: connecting and greeting binderd, and each
    //                control message, with its answer for those that wait for one (SET_CONTEXT_MGR).
    //                Blocking receives of the control connection run under it, and nothing else does.
    //   mLock        the maps of handles to proxies, of lanes by handle, of served lanes and of
    //                exported objects, and the context object. Only the maps change under it and a
    //                reclaimed lane is shut down (::shutdown, never closed: its thread closes it); no
    //                message is sent, no proxy or object is let go (their destructors call back in), no
    //                descriptor is closed or waited for.
    //   BpBinder::mLock, AttachedObjects::mLock  one proxy's life and death notices, one object's
    //                attached objects; the driver and the recipients are called after they are let go.
    //   gFdsLock (ForkSafety.cpp)  the driver descriptors a forked child closes: taken by fork()
    //                (pthread_atfork, so a fork waits for it), by each tracking and each close of a
    //                driver descriptor (under mControlLock when the control connection is made or
    //                lost), and to take a passed descriptor in. Nothing waits under it: a passed
    //                descriptor is waited for outside it and received under it without waiting.
    const pid_t mPid;
    const std::string mSocketPath;
    std::mutex mControlLock;
    int mControlFd;
    uint64_t mToken;
    std::mutex mLock;
    std::map<int32_t, wp<BpBinder>> mHandles;
    std::multimap<int32_t, std::weak_ptr<ipc::LaneEnd>> mLanes;
    std::atomic<uint32_t> mHandlesGone{0};
    std::set<ipc::ServedLane*> mServedLanes;
    std::map<uintptr_t, Export> mExports;
    sp<IBinder> mContextObject;
    bool mThreadPoolStarted;
    int mThreadPoolSeq;
};

}  // namespace android

#endif
