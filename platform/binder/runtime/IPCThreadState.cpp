#include <binder/IPCThreadState.h>

#include <errno.h>
#include <malloc.h>
#include <poll.h>
#include <pthread.h>
#include <string.h>
#include <unistd.h>

#include <android/log.h>
#include <binder/Binder.h>
#include <binder/BpBinder.h>

#include "ForkSafety.h"
#include "FreedPages.h"
#include "LaneEnd.h"
#include "Protocol.h"
#include "Socket.h"

namespace android {

namespace {

pthread_key_t gTLS;
pthread_once_t gTLSOnce = PTHREAD_ONCE_INIT;

const char* const kTag = "IPCThreadState";
// How long a spawned pool thread waits for work before it offers to end.
constexpr int kPoolIdleMs = 2000;

#if defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
#define BINDER_SANITIZED_MALLOC 1
#endif
#endif
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define BINDER_SANITIZED_MALLOC 1
#endif

// What a busy spell freed stays with the allocator's arenas otherwise: the
// process keeps its peak long after its callers have gone. A sanitizer's
// allocator replaces malloc, and glibc's trim would walk arenas never set up.
void giveBackFreeMemory() {
#ifndef BINDER_SANITIZED_MALLOC
    malloc_trim(0);
#endif
}

}  // namespace

void IPCThreadState::threadDestructor(void* st) {
    delete static_cast<IPCThreadState*>(st);
}

// Gives null in a forked child too, since the state copied by the fork carries the parent's pid.
IPCThreadState* IPCThreadState::selfOrNull() {
    pthread_once(&gTLSOnce, [] { pthread_key_create(&gTLS, threadDestructor); });
    auto* st = static_cast<IPCThreadState*>(pthread_getspecific(gTLS));
    return st != nullptr && st->mMyPid == currentPid() ? st : nullptr;
}

IPCThreadState* IPCThreadState::self() {
    IPCThreadState* st = selfOrNull();
    // In a forked child the inherited state belongs to the parent: leave it be.
    if (st == nullptr) {
        st = new IPCThreadState();
        pthread_setspecific(gTLS, st);
    }
    return st;
}

IPCThreadState::IPCThreadState()
    : mProcess(ProcessState::self()),
      mMyPid(currentPid()),
      mFd(-1),
      mCallingPid(mMyPid),
      mCallingUid(getuid()),
      mPassedFd(-1),
      mServing(0),
      mTargetDied(false),
      mLeftPool(false) {}

// A forked child closed its parent's descriptors already; their numbers may be others' now.
IPCThreadState::~IPCThreadState() {
    if (mMyPid != currentPid()) return;
    for (auto& [handle, lane] : mLanes) {
        mProcess->forgetLane(handle, lane.get());
        lane->close();
    }
    dropPassedFd();
    if (mFd >= 0) closeDriverFd(mFd);
    // The largest block a thread holds, each of its pages written when it was made.
    giveBackPages(mIn.data(), mIn.size());
}

sp<ProcessState> IPCThreadState::process() { return mProcess; }
pid_t IPCThreadState::getCallingPid() const { return mCallingPid; }
uid_t IPCThreadState::getCallingUid() const { return mCallingUid; }

int64_t IPCThreadState::clearCallingIdentity() {
    // The uid takes the high 32 bits and the pid the low ones: uid 1000 and pid 4321 give
    // 0x3E8000010E1. The uint32_t cast keeps a negative pid from spreading its sign over the uid.
    const int64_t token = (int64_t(mCallingUid) << 32) | uint32_t(mCallingPid);
    mCallingPid = mMyPid;
    mCallingUid = getuid();
    return token;
}

void IPCThreadState::restoreCallingIdentity(int64_t token) {
    mCallingUid = static_cast<uid_t>(token >> 32);
    mCallingPid = static_cast<pid_t>(token & 0xffffffff);
}
void IPCThreadState::flushCommands() {}

bool IPCThreadState::connect() {
    if (mFd >= 0) return true;
    // The driver learns of this process first, then of the thread.
    const uint64_t token = mProcess->token();
    if (token == 0) return false;
    mFd = ipc::connectToDriver(mProcess->socketPath());
    if (mFd < 0) return false;
    // Tracked before the greeting, which may wait, so that a fork in that time does not leave the
    // child an open copy.
    trackDriverFd(mFd);
    mIn.resize(ipc::kMaxMessage);
    // The protocol version travels in the target field, the process's token in id.
    const ipc::MsgHeader hello = ipc::makeHeader(ipc::HELLO_THREAD, ipc::kProtocolVersion, 0, 0, token);
    ipc::MsgHeader ack{};
    if (const int err = ipc::greet(mFd, hello, &ack); err != 0) {
        __android_log_print(ANDROID_LOG_ERROR, kTag, "binder driver did not take a thread: %s", strerror(err));
        closeDriverFd(mFd);
        mFd = -1;
        return false;
    }
    return true;
}

status_t IPCThreadState::send(uint32_t type, uint32_t flags, uint64_t target, uint64_t id, uint32_t code,
                              int32_t status, const Parcel* parcel) {
    ipc::MsgHeader hdr = ipc::makeHeader(type, target, flags, code, id, status);
    std::vector<uint32_t> offsets;
    const void* data = nullptr;
    if (parcel != nullptr) {
        offsets.assign(parcel->objects().begin(), parcel->objects().end());
        hdr.dataSize = static_cast<uint32_t>(parcel->dataSize());
        hdr.objectCount = static_cast<uint32_t>(offsets.size());
        data = parcel->data();
    }
    if (ipc::sendMessage(mFd, hdr, data, offsets.data()) == 0) return NO_ERROR;
    dropConnection();
    return DEAD_OBJECT;
}

// A connection the driver has closed, or that failed: the next call makes a new one.
void IPCThreadState::dropConnection() {
    // After a drop mFd is -1: further sends and receives on it fail, come here again and are not
    // logged twice.
    if (mFd < 0) return;
    __android_log_print(ANDROID_LOG_ERROR, kTag, "lost the binder driver");
    closeDriverFd(mFd);
    mFd = -1;
}

// The caller owns the descriptor from here on; clearing the field keeps the next receive from
// closing it.
int IPCThreadState::takePassedFd() {
    const int fd = mPassedFd;
    mPassedFd = -1;
    return fd;
}

void IPCThreadState::dropPassedFd() {
    if (mPassedFd >= 0) closeDriverFd(mPassedFd);
    mPassedFd = -1;
}

// A message takes no descriptor in; one that brings a socket is followed by
// its copy with the socket, taken in as ForkSafety says.
status_t IPCThreadState::receive(ipc::Message* msg) {
    // A socket nobody took from the previous message is closed before mPassedFd is used again.
    dropPassedFd();
    const ssize_t n = ipc::receiveMessage(mFd, mIn.data(), mIn.size());
    // The offsets are checked here once, so unflatten can copy objects out of the data without
    // bounds checks. A malformed message costs the connection, just as a closed one does.
    if (n <= 0 || !ipc::parseMessage(mIn.data(), size_t(n), msg) ||
        !ipc::validObjectOffsets(msg->hdr.dataSize, msg->offsets, msg->hdr.objectCount)) {
        dropConnection();
        return DEAD_OBJECT;
    }
    if (msg->hdr.type == ipc::LANE || msg->hdr.type == ipc::LANE_OPEN) mPassedFd = receiveTrackedFd(mFd);
    return NO_ERROR;
}

// Padding counts: 131069 bytes alone round up to 131072 and fit, but with one object they need
// 131076 and do not.
bool IPCThreadState::fitsOneTransaction(const Parcel& p) {
    return ipc::payloadSize(static_cast<uint32_t>(p.dataSize()), static_cast<uint32_t>(p.objectsCount())) <=
           ipc::kMaxPayload;
}

status_t IPCThreadState::transact(int32_t handle, uint32_t code, const Parcel& data, Parcel* reply,
                                  uint32_t flags) {
    const bool oneway = (flags & IBinder::FLAG_ONEWAY) != 0;
    Parcel fakeReply;
    if (reply == nullptr) reply = &fakeReply;
    reply->freeData();
    mTargetDied = false;
    dropLanesOfGoneHandles();
    // Refused before anything is sent, so an oversized parcel does not cost the connection.
    if (!fitsOneTransaction(data)) return FAILED_TRANSACTION;
    const bool plain = !oneway && data.objectsCount() == 0;
    // A thread that serves calls calls through the driver, which routes calls back to it.
    if (plain && handle != 0 && mServing == 0) {
        status_t status;
        ipc::LaneEnd* lane = laneFor(handle);
        // False means the lane did not settle the call, which then goes through the driver below
        // as if there were no lane.
        if (lane != nullptr && laneTransact(handle, lane, code, data, reply, &status)) return status;
    }
    if (!oneway) {
        if (const status_t err = moveLaneCallForCallOut(); err != NO_ERROR) return err;
    }
    if (!connect()) return DEAD_OBJECT;
    // The driver acknowledges a message that it must answer for before we may
    // let go of its objects: every one-way call and every parcel with objects.
    const bool needAck = oneway || data.objectsCount() > 0;
    const uint32_t wireFlags = (oneway ? ipc::FLAG_ONEWAY : 0) | (needAck ? ipc::FLAG_NEED_ACK : 0);
    // Cast through uint32_t so that a negative handle does not fill the upper half of the 64-bit
    // target.
    const status_t err = send(ipc::TRANSACTION, wireFlags, static_cast<uint32_t>(handle), 0, code, 0, &data);
    if (err != NO_ERROR) return err;
    return waitForResponse(oneway ? nullptr : reply, oneway);
}

// Reads messages until one settles the call. With untilAck that can be TRANSACTION_COMPLETE;
// without it, an acknowledged call goes on waiting for its reply. Other commands run on this
// thread in between, so a target that calls back can be served while its caller waits.
status_t IPCThreadState::waitForResponse(Parcel* reply, bool untilAck) {
    for (;;) {
        ipc::Message msg;
        if (receive(&msg) != NO_ERROR) return DEAD_OBJECT;
        switch (msg.hdr.type) {
            case ipc::TRANSACTION_COMPLETE: {
                const auto* ptrs = msg.data;
                // A payload of 16 bytes gives addresses at 0 and 8; a tail shorter than 8 bytes is
                // ignored.
                for (uint32_t i = 0; i + sizeof(uint64_t) <= msg.hdr.dataSize; i += sizeof(uint64_t)) {
                    uint64_t ptr;
                    memcpy(&ptr, ptrs + i, sizeof ptr);
                    mProcess->nodeAcquired(reinterpret_cast<BBinder*>(static_cast<uintptr_t>(ptr)));
                }
                if (untilAck) return NO_ERROR;
                break;
            }
            case ipc::REPLY_DELIVERED:
                if (reply != nullptr) unflatten(msg, reply);
                return msg.hdr.status;
            case ipc::FAILED_REPLY:
                // A failure must not read as success, so a status of 0 or more becomes
                // FAILED_TRANSACTION.
                return msg.hdr.status < 0 ? msg.hdr.status : FAILED_TRANSACTION;
            case ipc::DEAD_REPLY:
                mTargetDied = (msg.hdr.flags & ipc::FLAG_TARGET_DEAD) != 0;
                return DEAD_OBJECT;
            default:
                executeCommand(msg);
                break;
        }
    }
}

// Turns the flat objects into strong references and hands offsets and binders to the parcel as
// parallel lists. A null binder, or a type not handled here, leaves a null entry, so the indices
// still agree.
void IPCThreadState::unflatten(const ipc::Message& msg, Parcel* parcel) {
    std::vector<size_t> offsets(msg.hdr.objectCount);
    std::vector<sp<IBinder>> binders(msg.hdr.objectCount);
    for (uint32_t i = 0; i < msg.hdr.objectCount; i++) {
        uint32_t off;
        memcpy(&off, msg.offsets + i, sizeof off);
        offsets[i] = off;
        flat_binder_object obj;
        memcpy(&obj, msg.data + off, sizeof obj);
        if (obj.type == BINDER_TYPE_HANDLE) {
            binders[i] = mProcess->proxyForReceivedHandle(static_cast<int32_t>(obj.handle));
        } else if (obj.type == BINDER_TYPE_BINDER && obj.binder != 0) {
            // Only the driver hands us our own addresses back, for objects it holds.
            binders[i] = reinterpret_cast<BBinder*>(static_cast<uintptr_t>(obj.cookie));
        }
    }
    parcel->ipcSetData(msg.data, msg.hdr.dataSize, offsets, binders);
}

void IPCThreadState::executeCommand(const ipc::Message& msg) {
    switch (msg.hdr.type) {
        case ipc::INCOMING:
            executeTransaction(msg);
            break;
        case ipc::DEAD_BINDER: {
            const sp<BpBinder> proxy = mProcess->lookupProxy(static_cast<int32_t>(msg.hdr.target));
            if (proxy != nullptr) proxy->sendObituary();
            send(ipc::DONE, 0, 0, msg.hdr.id, 0, 0, nullptr);
            break;
        }
        case ipc::RELEASE_NODE:
            mProcess->nodeReleased(static_cast<uintptr_t>(msg.hdr.target));
            send(ipc::DONE, 0, 0, msg.hdr.id, 0, 0, nullptr);
            break;
        case ipc::SPAWN_LOOPER:
            mProcess->spawnPooledThread(false);
            break;
        case ipc::LOOPER_EXITED:
            mLeftPool = true;
            break;
        case ipc::LANE_OPEN:
            startLane(msg);
            break;
        case ipc::LANE:
            installLane(msg);
            break;
        case ipc::RECLAIM_LANE:
            mProcess->reclaimLane();
            send(ipc::LANE_RECLAIMED, 0, 0, msg.hdr.id, 0, 0, nullptr);
            break;
        default:
            __android_log_print(ANDROID_LOG_WARN, kTag, "unexpected driver message %u", msg.hdr.type);
            break;
    }
}

void IPCThreadState::executeTransaction(const ipc::Message& msg) {
    Parcel data;
    unflatten(msg, &data);
    const pid_t savedPid = mCallingPid;
    const uid_t savedUid = mCallingUid;
    mCallingPid = msg.hdr.senderPid;
    mCallingUid = msg.hdr.senderUid;

    // The driver holds the node while a transaction is addressed to it.
    sp<BBinder> target = reinterpret_cast<BBinder*>(static_cast<uintptr_t>(msg.hdr.target));
    Parcel reply;
    // A count, not a flag, because the target may call out and be called back on this thread.
    // While it is above 0, transact does not use laneFor.
    mServing++;
    // Only the one-way bit is passed on; FLAG_NEED_ACK and the like stay between process and
    // driver.
    const status_t error = target->transact(msg.hdr.code, data, &reply, msg.hdr.flags & ipc::FLAG_ONEWAY);
    mServing--;

    mCallingPid = savedPid;
    mCallingUid = savedUid;
    // The header in msg is a copy, so its flags and id are still this call's even if nested calls
    // have refilled mIn.
    if (msg.hdr.flags & ipc::FLAG_ONEWAY) {
        send(ipc::DONE, 0, 0, msg.hdr.id, 0, 0, nullptr);
    } else {
        sendReply(msg.hdr.id, reply, error);
    }
}

// Only an error travels back, and then without data; a positive result is the stub's own.
status_t IPCThreadState::replyStatus(const Parcel& reply, status_t error) {
    if (error < NO_ERROR) return error;
    return fitsOneTransaction(reply) ? NO_ERROR : FAILED_TRANSACTION;
}

void IPCThreadState::sendReply(uint64_t id, const Parcel& reply, status_t error) {
    if (const status_t status = replyStatus(reply, error); status != NO_ERROR) {
        send(ipc::REPLY, 0, 0, id, 0, status, nullptr);
        return;
    }
    // A reply with objects must outlive the driver's taking them, so the wait below ends before
    // the caller's parcel is destroyed.
    const bool needAck = reply.objectsCount() > 0;
    if (send(ipc::REPLY, needAck ? ipc::FLAG_NEED_ACK : 0, 0, id, 0, NO_ERROR, &reply) == NO_ERROR &&
        needAck) {
        waitForResponse(nullptr, true);
    }
}

void IPCThreadState::joinThreadPool(bool isMain) {
    if (!connect()) return;
    if (send(ipc::ENTER_LOOPER, isMain ? ipc::LOOPER_MAIN : 0, 0, 0, 0, 0, nullptr) != NO_ERROR) return;
    while (!mLeftPool) {
        if (!isMain && !awaitWork()) return;
        ipc::Message msg;
        if (receive(&msg) != NO_ERROR) return;
        executeCommand(msg);
    }
    mLeftPool = false;
    giveBackFreeMemory();
}

// A spawned pool thread that waits long for work offers the driver to end;
// the driver answers only if it may, and any work it gave the thread before
// still comes first. False when the connection has failed.
bool IPCThreadState::awaitWork() {
    pollfd pfd{mFd, POLLIN, 0};
    for (;;) {
        const int n = poll(&pfd, 1, kPoolIdleMs);
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return false;
        if (n == 0 && send(ipc::EXIT_LOOPER, 0, 0, 0, 0, 0, nullptr) != NO_ERROR) return false;
    }
}

}  // namespace android
