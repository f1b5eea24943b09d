// Plain calls over lanes. The driver hands a thread a lane to a node once it
// has made plain calls there through the driver; from then on such a call is
// one message each way, as on a socket pair. What needs the driver's global
// view goes back to it: a serving thread that calls out, or replies with
// objects, first moves its call over to the driver, and the caller then
// claims it there and waits for its answer.
#include <linux/sockios.h>
#include <pthread.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <android/log.h>
#include <binder/Binder.h>
#include <binder/IPCThreadState.h>

#include "ForkSafety.h"
#include "FreedPages.h"
#include "LaneArea.h"
#include "LaneBuffer.h"
#include "LaneEnd.h"
#include "Protocol.h"
#include "Socket.h"

namespace android {

namespace {

const char* const kTag = "IPCThreadState";
std::atomic<int> gLaneSeq{1};

int64_t coarseNow() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace

void ipc::LaneEnd::close() {
    const int socket = fd.exchange(-1);
    if (socket >= 0) closeDriverFd(socket);
}

void ipc::ServedLane::callEnded() {
    lastUsed.store(coarseNow(), std::memory_order_relaxed);
    inCall.store(false, std::memory_order_relaxed);
}

bool ipc::ServedLane::idleFor(int64_t ns) const {
    return !inCall.load(std::memory_order_relaxed) && coarseNow() - lastUsed.load(std::memory_order_relaxed) >= ns;
}

// ---- the calling side

// A call names a handle that lives: a lane to it serves, also one whose
// handle went and came back before the driver had it back.
ipc::LaneEnd* IPCThreadState::laneFor(int32_t handle) {
    auto it = mLanes.find(handle);
    if (it == mLanes.end()) return nullptr;
    ipc::LaneEnd* lane = it->second.get();
    if (lane->handleGone.load(std::memory_order_relaxed) && lane->handleGone.exchange(false)) {
        mProcess->addLane(handle, it->second);  // kept with the handle again
    }
    return lane;
}

// This thread's ends of lanes whose handles have gone, and not come back, are closed here.
void IPCThreadState::dropLanesOfGoneHandles() {
    const uint32_t gone = mProcess->handlesGone();
    if (gone == mHandlesGoneSeen) return;
    mHandlesGoneSeen = gone;
    for (auto it = mLanes.begin(); it != mLanes.end();) {
        const int32_t handle = it->first;
        const bool drop = it->second->handleGone.load(std::memory_order_relaxed) && !mProcess->hasHandle(handle);
        ++it;
        if (drop) dropLane(handle);
    }
}

void IPCThreadState::installLane(const ipc::Message& msg) {
    const int fd = takePassedFd();
    if (fd < 0) return;
    const auto handle = static_cast<int32_t>(msg.hdr.target);
    auto lane = std::make_shared<ipc::LaneEnd>(fd, msg.hdr.id);
    dropLane(handle);
    if (!mProcess->addLane(handle, lane)) {
        lane->close();
        return;
    }
    mLanes[handle] = std::move(lane);
}

void IPCThreadState::dropLane(int32_t handle) {
    auto it = mLanes.find(handle);
    if (it == mLanes.end()) return;
    mProcess->forgetLane(handle, it->second.get());
    it->second->close();
    mLanes.erase(it);
}

// False when the call did not go out, as the lane has ended: it then goes
// through the driver. A lane that ends once the call is out leaves it to the
// driver to say what became of it.
bool IPCThreadState::laneTransact(int32_t handle, ipc::LaneEnd* lane, uint32_t code, const Parcel& data,
                                  Parcel* reply, status_t* status) {
    const int fd = lane->fd.load(std::memory_order_relaxed);
    const uint64_t laneId = lane->id;
    const uint32_t call = ++lane->lastCall;
    const ipc::MsgHeader hdr = ipc::makeHeader(ipc::TRANSACTION, 0, 0, code, call);
    if (ipc::sendOnLane(fd, hdr, data.data(), data.dataSize(), &lane->area) != 0) {
        dropLane(handle);
        return false;
    }
    for (;;) {
        ipc::Message msg;
        if (!ipc::receiveOnLane(fd, mIn.data(), mIn.size(), &lane->area, &msg) || msg.hdr.objectCount != 0 ||
            (msg.hdr.type != ipc::REPLY_DELIVERED && msg.hdr.type != ipc::LANE_MOVED)) {
            dropLane(handle);
            *status = awaitLaneCall(handle, laneId, call, reply);
            return true;
        }
        if (msg.hdr.id != call) continue;  // an answer to an earlier call, which its caller gave up
        if (msg.hdr.type == ipc::LANE_MOVED) {
            // The call is the driver's now, and ours once we claim it there.
            *status = awaitLaneCall(handle, laneId, call, reply);
            return true;
        }
        unflatten(msg, reply);
        *status = msg.hdr.status;
        return true;
    }
}

status_t IPCThreadState::awaitLaneCall(int32_t handle, uint64_t laneId, uint32_t call, Parcel* reply) {
    const status_t err = send(ipc::AWAIT_LANE, 0, static_cast<uint32_t>(handle), laneId, call, 0, nullptr);
    return err != NO_ERROR ? err : waitForResponse(reply, false);
}

// ---- the serving side

// The driver holds the node until we answer, so the object is alive to be held here.
void IPCThreadState::startLane(const ipc::Message& msg) {
    const int fd = takePassedFd();
    status_t err = fd < 0 ? BAD_VALUE : NO_ERROR;
    if (err == NO_ERROR) {
        const sp<BBinder> target = reinterpret_cast<BBinder*>(static_cast<uintptr_t>(msg.hdr.target));
        const pid_t pid = msg.hdr.senderPid;
        const uid_t uid = msg.hdr.senderUid;
        const uint64_t id = msg.hdr.id;
        try {
            std::thread([fd, target, pid, uid, id] { IPCThreadState::self()->serveLane(fd, target, pid, uid, id); })
                .detach();
        } catch (const std::system_error& e) {
            __android_log_print(ANDROID_LOG_WARN, kTag, "no thread for a lane: %s", e.what());
            closeDriverFd(fd);
            err = NO_MEMORY;
        }
    }
    send(ipc::LANE_STARTED, 0, 0, msg.hdr.id, 0, err, nullptr);
}

void IPCThreadState::serveLane(int fd, const sp<BBinder>& target, pid_t pid, uid_t uid, uint64_t laneId) {
    char name[16];
    snprintf(name, sizeof name, "BinderLane_%X", gLaneSeq.fetch_add(1) & 0xfff);
    pthread_setname_np(pthread_self(), name);
    const ipc::LaneBuffer in;
    ipc::LaneArea area;
    // Kept from call to call: a large answer then costs no fresh memory each
    // time. The data is read where it lies.
    Parcel data, reply;
    mLaneCall = LaneCall{fd, &area, laneId, 0, pid, uid};
    mServing++;
    ipc::ServedLane served(fd);
    served.callEnded();
    mProcess->addServedLane(&served);
    while (in.data() != nullptr) {
        ipc::Message msg;
        if (!ipc::receiveOnLane(fd, in.data(), in.size(), &area, &msg) || msg.hdr.type != ipc::TRANSACTION ||
            msg.hdr.objectCount != 0 || (msg.hdr.flags & ipc::FLAG_ONEWAY) != 0) {
            break;
        }
        served.callStarted();
        const bool sent = serveLaneCall(target, msg, &data, &reply);
        served.callEnded();
        if (!sent) break;
    }
    // What the service's largest answer wrote stays in the parcel until now.
    giveBackPages(reply.data(), reply.dataCapacity());
    mProcess->removeServedLane(&served);
    mServing--;
    mLaneCall = LaneCall{};
    closeDriverFd(fd);
    mProcess->sendControl(ipc::LANE_CLOSED, laneId);
}

// A lane holds one call at a time, as a thread of the driver waits for one
// reply at a time: a caller that has sent another call before this one is
// answered breaks the lane, as the driver closes such a thread's connection.
bool IPCThreadState::callBehind(int fd) {
    int queued = 0;
    return ioctl(fd, SIOCINQ, &queued) != 0 || queued > 0;
}

// Returns false when the lane has broken, or its caller has gone.
bool IPCThreadState::serveLaneCall(const sp<BBinder>& target, const ipc::Message& msg, Parcel* data,
                                   Parcel* reply) {
    // Read where it lies: in the lane's buffer, or in the caller's area.
    data->ipcSetDataReference(msg.data, msg.hdr.dataSize);
    // Given back as it was, which costs no system call on every call.
    const pid_t ownPid = mCallingPid;
    const uid_t ownUid = mCallingUid;
    mCallingPid = mLaneCall.pid;
    mCallingUid = mLaneCall.uid;
    mLaneCall.call = static_cast<uint32_t>(msg.hdr.id);
    mLaneCall.active = true;
    mLaneCall.moved = false;
    mLaneCall.orphaned = false;
    const status_t error = target->transact(msg.hdr.code, *data, reply, 0);
    mCallingPid = ownPid;
    mCallingUid = ownUid;
    mLaneCall.active = false;
    const bool sent = !callBehind(mLaneCall.fd) && answerLaneCall(*reply, error);
    // The objects go now, as on a call through the driver; only the buffers stay.
    reply->freeData();
    data->freeData();
    return sent;
}

// Answers the lane call just served: on the lane, or through the driver when
// it has moved there. False when the caller has gone or the lane has broken.
bool IPCThreadState::answerLaneCall(const Parcel& reply, status_t error) {
    status_t status = replyStatus(reply, error);
    if (!mLaneCall.moved && !mLaneCall.orphaned && status == NO_ERROR && reply.objectsCount() > 0) {
        // Objects are the driver's to translate; a call that cannot go there still gets its answer.
        if (moveLaneCall() != NO_ERROR) status = FAILED_TRANSACTION;
    }
    if (mLaneCall.moved) {
        sendReply(mLaneCall.txn, reply, error);
        return true;
    }
    if (mLaneCall.orphaned) return false;
    const ipc::MsgHeader hdr = ipc::makeHeader(ipc::REPLY_DELIVERED, 0, 0, 0, mLaneCall.call, status);
    const size_t size = status == NO_ERROR ? reply.dataSize() : 0;
    // A caller that waits for its answer has read the ones before, so there
    // is room; one that never reads would hold this thread here for ever.
    return ipc::sendOnLane(mLaneCall.fd, hdr, reply.data(), size, mLaneCall.area, MSG_DONTWAIT) == 0;
}

// A synchronous call out of a lane call needs the driver's view of the
// caller (a call back must reach its waiting thread), so the lane call moves
// there first. With its caller gone the call out still goes, as nobody's.
status_t IPCThreadState::moveLaneCallForCallOut() {
    if (!mLaneCall.active || mLaneCall.moved || mLaneCall.orphaned) return NO_ERROR;
    const status_t err = moveLaneCall();
    return err == DEAD_OBJECT ? NO_ERROR : err;
}

// Moves the lane call this thread serves over to the driver, which makes it
// its own at once, and tells the caller so. DEAD_OBJECT when nobody waits for
// the call any more (it is then orphaned), FAILED_TRANSACTION when the driver
// cannot be reached.
status_t IPCThreadState::moveLaneCall() {
    if (!connect()) return FAILED_TRANSACTION;
    if (send(ipc::ADOPT_LANE, 0, 0, mLaneCall.lane, mLaneCall.call, 0, nullptr) != NO_ERROR) {
        return FAILED_TRANSACTION;
    }
    for (;;) {
        ipc::Message msg;
        if (receive(&msg) != NO_ERROR) return FAILED_TRANSACTION;
        if (msg.hdr.type != ipc::ACK) {
            executeCommand(msg);
            continue;
        }
        if (msg.hdr.status == DEAD_OBJECT) {
            mLaneCall.orphaned = true;
            return DEAD_OBJECT;
        }
        if (msg.hdr.status != NO_ERROR) return FAILED_TRANSACTION;
        mLaneCall.moved = true;
        mLaneCall.txn = msg.hdr.id;
        // A caller that has gone cannot hear it; the driver answers for it meanwhile.
        ipc::sendMessage(mLaneCall.fd, ipc::makeHeader(ipc::LANE_MOVED, 0, 0, 0, mLaneCall.call), nullptr, nullptr);
        return NO_ERROR;
    }
}

}  // namespace android
