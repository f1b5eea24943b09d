#include <binder/ProcessState.h>

#include <errno.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include <thread>

#include <android/log.h>
#include <binder/Binder.h>
#include <binder/BpBinder.h>
#include <binder/IPCThreadState.h>

#include "ForkSafety.h"
#include "LaneEnd.h"
#include "Protocol.h"
#include "Socket.h"

namespace android {

namespace {

std::mutex gProcessLock;
ProcessState* gProcess = nullptr;
// How long a lane must have been idle to be given to another caller.
constexpr int64_t kLaneIdleNs = 100 * 1000 * 1000;

}  // namespace

sp<ProcessState> ProcessState::self() {
    std::lock_guard<std::mutex> lock(gProcessLock);
    // A forked child starts afresh; the parent's state stays allocated, as
    // its proxies may still point at it.
    if (gProcess == nullptr || gProcess->mPid != currentPid()) {
        gProcess = new ProcessState();
        gProcess->incStrong(&gProcess);
    }
    return gProcess;
}

ProcessState::ProcessState()
    : mPid(currentPid()),
      mSocketPath(ipc::defaultSocketPath()),
      mControlFd(-1),
      mToken(0),
      mThreadPoolStarted(false),
      mThreadPoolSeq(1) {
    std::lock_guard<std::mutex> lock(mControlLock);
    if (!connectControlLocked()) {
        __android_log_print(ANDROID_LOG_ERROR, "ProcessState", "binder driver at %s could not be reached: %s",
                            mSocketPath.c_str(), strerror(errno));
    }
}

ProcessState::~ProcessState() {
    if (mControlFd >= 0) closeDriverFd(mControlFd);
}

bool ProcessState::connectControlLocked() {
    if (mControlFd >= 0) return true;
    mControlFd = ipc::connectToDriver(mSocketPath);
    if (mControlFd < 0) return false;
    trackDriverFd(mControlFd);
    const ipc::MsgHeader hello = ipc::makeHeader(ipc::HELLO_PROCESS, ipc::kProtocolVersion);
    ipc::MsgHeader ack{};
    const int err = ipc::greet(mControlFd, hello, &ack);
    if (err != 0) {
        closeDriverFd(mControlFd);
        mControlFd = -1;
        errno = err;
        return false;
    }
    mToken = ack.id;
    return true;
}

// Sends a control message and waits for the driver's answer.
status_t ProcessState::controlCallLocked(uint32_t type, uint64_t arg) {
    const ipc::MsgHeader hdr = ipc::makeHeader(type, arg);
    if (ipc::sendMessage(mControlFd, hdr, nullptr, nullptr) != 0) return DEAD_OBJECT;
    uint8_t buf[sizeof(ipc::MsgHeader)];
    const ssize_t n = ipc::receiveMessage(mControlFd, buf, sizeof buf);
    ipc::Message msg;
    if (n <= 0 || !ipc::parseMessage(buf, size_t(n), &msg) || msg.hdr.type != ipc::ACK) return DEAD_OBJECT;
    return msg.hdr.status;
}

status_t ProcessState::sendControl(uint32_t type, uint64_t arg) {
    std::lock_guard<std::mutex> lock(mControlLock);
    if (!connectControlLocked()) return DEAD_OBJECT;
    const ipc::MsgHeader hdr = ipc::makeHeader(type, arg);
    return ipc::sendMessage(mControlFd, hdr, nullptr, nullptr) == 0 ? NO_ERROR : DEAD_OBJECT;
}

bool ProcessState::ensureConnected() {
    std::lock_guard<std::mutex> lock(mControlLock);
    return connectControlLocked();
}

uint64_t ProcessState::token() {
    std::lock_guard<std::mutex> lock(mControlLock);
    return connectControlLocked() ? mToken : 0;
}

// As libbinder does, the context manager is pinged first and there is none
// while the ping finds no one: the caller may wait for it. Without a driver
// there is nothing to wait for, and the proxy's calls fail.
sp<IBinder> ProcessState::getContextObject(const sp<IBinder>& /*caller*/) {
    if (ensureConnected()) {
        Parcel data;
        if (IPCThreadState::self()->transact(0, IBinder::PING_TRANSACTION, data, nullptr, 0) == DEAD_OBJECT) {
            return nullptr;
        }
    }
    std::lock_guard<std::mutex> lock(mLock);
    sp<BpBinder> proxy = mHandles[0].promote();
    if (proxy == nullptr) {
        proxy = new BpBinder(0);
        mHandles[0] = proxy;
    }
    return proxy;
}

void ProcessState::setContextObject(const sp<IBinder>& object) {
    std::lock_guard<std::mutex> lock(mLock);
    mContextObject = object;
}

bool ProcessState::becomeContextManager() {
    sp<IBinder> object;
    {
        std::lock_guard<std::mutex> lock(mLock);
        object = mContextObject;
    }
    if (object == nullptr || object->localBinder() == nullptr) return false;
    BBinder* local = object->localBinder();
    nodeAcquired(local);  // the driver holds the context object for good
    std::lock_guard<std::mutex> lock(mControlLock);
    return connectControlLocked() &&
           controlCallLocked(ipc::SET_CONTEXT_MGR, reinterpret_cast<uintptr_t>(local)) == NO_ERROR;
}

sp<IBinder> ProcessState::proxyForReceivedHandle(int32_t handle) {
    sp<BpBinder> proxy;
    bool surplus = false;
    {
        std::lock_guard<std::mutex> lock(mLock);
        wp<BpBinder>& entry = mHandles[handle];
        proxy = entry.promote();
        if (proxy == nullptr) {
            proxy = new BpBinder(handle);  // adopts the reference the parcel brought
            entry = proxy;
        } else {
            surplus = handle != 0;
        }
    }
    if (surplus) sendControl(ipc::DEC_HANDLE, static_cast<uint32_t>(handle));
    return proxy;
}

sp<BpBinder> ProcessState::lookupProxy(int32_t handle) {
    std::lock_guard<std::mutex> lock(mLock);
    auto it = mHandles.find(handle);
    return it == mHandles.end() ? nullptr : it->second.promote();
}

// The handle's lanes end with it, by the driver's hand; each thread closes its own end (see LaneEnd).
void ProcessState::expungeHandle(int32_t handle, BpBinder* binder) {
    std::vector<std::shared_ptr<ipc::LaneEnd>> lanes;
    {
        std::lock_guard<std::mutex> lock(mLock);
        auto it = mHandles.find(handle);
        if (it == mHandles.end() || it->second.unsafe_get() != binder) return;
        mHandles.erase(it);
        auto range = mLanes.equal_range(handle);
        for (auto l = range.first; l != range.second; ++l) {
            if (auto lane = l->second.lock()) lanes.push_back(std::move(lane));
        }
        mLanes.erase(range.first, range.second);
    }
    for (const auto& lane : lanes) lane->handleGone.store(true, std::memory_order_relaxed);
    if (!lanes.empty()) mHandlesGone++;
}

bool ProcessState::hasHandle(int32_t handle) {
    std::lock_guard<std::mutex> lock(mLock);
    return mHandles.count(handle) != 0;
}

bool ProcessState::addLane(int32_t handle, const std::shared_ptr<ipc::LaneEnd>& lane) {
    std::lock_guard<std::mutex> lock(mLock);
    if (!mHandles.count(handle)) return false;
    mLanes.emplace(handle, lane);
    return true;
}

void ProcessState::forgetLane(int32_t handle, const ipc::LaneEnd* lane) {
    std::lock_guard<std::mutex> lock(mLock);
    auto range = mLanes.equal_range(handle);
    for (auto l = range.first; l != range.second;) {
        const auto held = l->second.lock();
        l = held == nullptr || held.get() == lane ? mLanes.erase(l) : std::next(l);
    }
}

void ProcessState::addServedLane(ipc::ServedLane* lane) {
    std::lock_guard<std::mutex> lock(mLock);
    mServedLanes.insert(lane);
}

// Before its thread closes the end, so that a reclaim never touches a closed number.
void ProcessState::removeServedLane(ipc::ServedLane* lane) {
    std::lock_guard<std::mutex> lock(mLock);
    mServedLanes.erase(lane);
}

// Ends the least recently used lane, if it has been idle a while (lanes in
// use are not traded between their callers): its thread serves the calls
// already sent and ends; a caller's later call cannot be sent on it, and goes
// through the driver.
void ProcessState::reclaimLane() {
    std::lock_guard<std::mutex> lock(mLock);
    // Lanes in a call sort last: they are never idle.
    const auto oldest = std::min_element(mServedLanes.begin(), mServedLanes.end(), [](auto* a, auto* b) {
        const bool aBusy = a->inCall.load(std::memory_order_relaxed);
        const bool bBusy = b->inCall.load(std::memory_order_relaxed);
        if (aBusy != bBusy) return bBusy;
        return a->lastUsed.load(std::memory_order_relaxed) < b->lastUsed.load(std::memory_order_relaxed);
    });
    if (oldest == mServedLanes.end() || !(*oldest)->idleFor(kLaneIdleNs)) return;
    ::shutdown((*oldest)->fd, SHUT_RD);
    mServedLanes.erase(oldest);
}

void ProcessState::nodeAcquired(BBinder* local) {
    std::lock_guard<std::mutex> lock(mLock);
    Export& e = mExports[reinterpret_cast<uintptr_t>(local)];
    if (e.nodes++ == 0) e.binder = local;
    if (e.nodes == 0) mExports.erase(reinterpret_cast<uintptr_t>(local));
}

void ProcessState::nodeReleased(uintptr_t ptr) {
    sp<IBinder> last;  // released outside the lock: a destructor may call back in here
    {
        std::lock_guard<std::mutex> lock(mLock);
        Export& e = mExports[ptr];
        if (--e.nodes <= 0) last = std::move(e.binder);
        if (e.nodes == 0) mExports.erase(ptr);
    }
}

void ProcessState::startThreadPool() {
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (mThreadPoolStarted) return;
        mThreadPoolStarted = true;
    }
    spawnPooledThread(true);
}

void ProcessState::spawnPooledThread(bool isMain) {
    int seq;
    {
        std::lock_guard<std::mutex> lock(mLock);
        seq = mThreadPoolSeq++;
    }
    std::thread([isMain, seq] {
        char name[16];
        snprintf(name, sizeof name, "Binder_%X", seq);
        pthread_setname_np(pthread_self(), name);
        IPCThreadState::self()->joinThreadPool(isMain);
    }).detach();
}

status_t ProcessState::setThreadPoolMaxThreadCount(size_t maxThreads) {
    return sendControl(ipc::SET_MAX_THREADS, maxThreads);
}

}  // namespace android
