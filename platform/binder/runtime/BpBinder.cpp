/*
 * Represents an object reached through the driver by its handle, and forwards calls through the
 * calling thread's IPCThreadState. Its life runs one way: a call that finds the target dead, or
 * sendObituary, clears mAlive, and transact then fails without asking the driver. Death recipients
 * gather under mLock, one request to the driver covers them all, and sendObituary tells them once.
 * Messages to the driver and calls to recipients are made with mLock released.
 */
#include <binder/BpBinder.h>

#include <algorithm>

#include <binder/IPCThreadState.h>
#include <binder/Parcel.h>
#include <binder/ProcessState.h>

#include "AttachedObjects.h"
#include "ForkSafety.h"
#include "Protocol.h"

namespace android {

BpBinder::BpBinder(int32_t handle)
    : mHandle(handle),
      mOwnerPid(currentPid()),
      mAlive(true),
      mObitsSent(false),
      mDeathRequested(false),
      mDescriptorCached(false),
      mObjects(new AttachedObjects()) {}

// A forked child's copy of a parent's handle names nothing of the child's own,
// except handle 0, the context manager's in every process.
bool BpBinder::validHere() const { return mHandle == 0 || mOwnerPid == currentPid(); }

BpBinder::~BpBinder() {
    if (!validHere()) return;  // the parent's references are the parent's to give back
    const sp<ProcessState> proc = ProcessState::self();
    bool clearDeath;
    {
        std::lock_guard<std::mutex> lock(mLock);
        clearDeath = mDeathRequested && !mObitsSent;
    }
    // The death request is withdrawn before DEC_HANDLE gives the reference back, while the handle
    // is still held.
    if (clearDeath) proc->sendControl(ipc::CLEAR_DEATH, static_cast<uint32_t>(mHandle));
    proc->expungeHandle(mHandle, this);
    // Handle 0 is the context manager's, which holds no count.
    if (mHandle != 0) proc->sendControl(ipc::DEC_HANDLE, static_cast<uint32_t>(mHandle));
}

BpBinder* BpBinder::remoteBinder() { return this; }

status_t BpBinder::dump(int /*fd*/, const Vector<String16>& /*args*/) { return INVALID_OPERATION; }

void BpBinder::attachObject(const void* objectID, void* object, void* cleanupCookie, object_cleanup_func func) {
    mObjects->attach(objectID, object, cleanupCookie, func);
}

void* BpBinder::findObject(const void* objectID) const { return mObjects->find(objectID); }
void BpBinder::detachObject(const void* objectID) { mObjects->detach(objectID); }

const String16& BpBinder::getInterfaceDescriptor() const {
    {
        // The lock is released before the call below, since transact takes mLock itself.
        std::lock_guard<std::mutex> lock(mLock);
        if (mDescriptorCached) return mDescriptorCache;
    }
    Parcel send, reply;
    const status_t err = const_cast<BpBinder*>(this)->transact(INTERFACE_TRANSACTION, send, &reply);
    std::lock_guard<std::mutex> lock(mLock);
    // Two threads may both have asked; the first answer stays, so a filled cache is not written
    // again under references already returned. A failed call caches nothing, and the next one asks
    // again.
    if (err == NO_ERROR && !mDescriptorCached) {
        mDescriptorCache = reply.readString16();
        mDescriptorCached = true;
    }
    return mDescriptorCache;
}

bool BpBinder::isBinderAlive() const {
    std::lock_guard<std::mutex> lock(mLock);
    return mAlive;
}

status_t BpBinder::pingBinder() {
    Parcel send, reply;
    return transact(PING_TRANSACTION, send, &reply);
}

status_t BpBinder::transact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) {
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (!mAlive || !validHere()) {
            if (reply != nullptr) reply->freeData();
            return DEAD_OBJECT;
        }
    }
    IPCThreadState* const ipc = IPCThreadState::self();
    // This resets ipc->mTargetDied at its start, so a death found by an earlier call on this
    // thread does not count below.
    const status_t status = ipc->transact(mHandle, code, data, reply, flags);
    // Only the target's death ends a proxy: a failure on this side's way there ends no one.
    if (status == DEAD_OBJECT && ipc->mTargetDied) {
        std::lock_guard<std::mutex> lock(mLock);
        mAlive = false;
    }
    return status;
}

status_t BpBinder::linkToDeath(const sp<DeathRecipient>& recipient, void* cookie, uint32_t flags) {
    if (recipient == nullptr) return BAD_VALUE;
    if (!validHere()) return DEAD_OBJECT;
    bool request = false;
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (mObitsSent) return DEAD_OBJECT;
        mObituaries.push_back(Obituary{recipient, cookie, flags});
        // Only the first recipient makes a request: with two linked, REQUEST_DEATH goes out once.
        request = !mDeathRequested;
        mDeathRequested = true;
    }
    if (request) return ProcessState::self()->sendControl(ipc::REQUEST_DEATH, static_cast<uint32_t>(mHandle));
    return NO_ERROR;
}

status_t BpBinder::unlinkToDeath(const wp<DeathRecipient>& recipient, void* cookie, uint32_t flags,
                                 wp<DeathRecipient>* outRecipient) {
    if (!validHere()) return DEAD_OBJECT;
    bool clear = false;
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (mObitsSent) return DEAD_OBJECT;
        // A null recipient is looked up by cookie; otherwise the cookie is ignored. The flags must
        // match in both cases. One entry goes per call, so a recipient linked twice needs two
        // unlinks.
        auto it = std::find_if(mObituaries.begin(), mObituaries.end(), [&](const Obituary& o) {
            return (o.recipient == recipient || (recipient == nullptr && o.cookie == cookie)) && o.flags == flags;
        });
        if (it == mObituaries.end()) return NAME_NOT_FOUND;
        if (outRecipient != nullptr) *outRecipient = it->recipient;
        mObituaries.erase(it);
        // With the last recipient gone the request is withdrawn, and a later linkToDeath makes a
        // new one.
        if (mObituaries.empty() && mDeathRequested) {
            mDeathRequested = false;
            clear = true;
        }
    }
    if (clear) ProcessState::self()->sendControl(ipc::CLEAR_DEATH, static_cast<uint32_t>(mHandle));
    return NO_ERROR;
}

void BpBinder::sendObituary() {
    std::vector<Obituary> obits;
    {
        std::lock_guard<std::mutex> lock(mLock);
        mAlive = false;
        // A second notice for the same proxy stops here, so no recipient is told twice.
        if (mObitsSent) return;
        mObitsSent = true;
        mDeathRequested = false;
        // Swapped out under the lock and called without it, so a recipient may call back into this
        // proxy; unlinkToDeath then gives DEAD_OBJECT.
        obits.swap(mObituaries);
    }
    const wp<IBinder> who(this);
    for (const Obituary& o : obits) {
        // Recipients are held weakly: one destroyed since it was linked is skipped.
        const sp<DeathRecipient> recipient = o.recipient.promote();
        if (recipient != nullptr) recipient->binderDied(who);
    }
}

}  // namespace android
