/*
 * Supplies the local side of binder calls and the counted reference that a proxy interface holds
 * on its remote. A call enters at BBinder::transact, which rewinds the data, answers a ping itself
 * and gives other codes to onTransact; the base onTransact knows only the descriptor query.
 * IBinder's own defaults say "neither local nor remote", and BBinder overrides the local one.
 * Attached objects are kept in one AttachedObjects per binder.
 */
#include <binder/Binder.h>

#include <binder/IInterface.h>
#include <binder/Parcel.h>

#include "AttachedObjects.h"

namespace android {

IBinder::IBinder() = default;
IBinder::~IBinder() = default;

sp<IInterface> IBinder::queryLocalInterface(const String16& /*descriptor*/) { return nullptr; }
BBinder* IBinder::localBinder() { return nullptr; }
BpBinder* IBinder::remoteBinder() { return nullptr; }

BBinder::BBinder() : mObjects(new AttachedObjects()) {}
BBinder::~BBinder() = default;

// The static string gives the returned reference something that outlives the call.
const String16& BBinder::getInterfaceDescriptor() const {
    static const String16 sEmptyDescriptor;
    return sEmptyDescriptor;
}

bool BBinder::isBinderAlive() const { return true; }
status_t BBinder::pingBinder() { return NO_ERROR; }
BBinder* BBinder::localBinder() { return this; }

status_t BBinder::dump(int /*fd*/, const Vector<String16>& /*args*/) { return NO_ERROR; }

void BBinder::attachObject(const void* objectID, void* object, void* cleanupCookie, object_cleanup_func func) {
    mObjects->attach(objectID, object, cleanupCookie, func);
}

void* BBinder::findObject(const void* objectID) const { return mObjects->find(objectID); }
void BBinder::detachObject(const void* objectID) { mObjects->detach(objectID); }

status_t BBinder::transact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) {
    // Rewinds so that onTransact reads from the first value, wherever the caller left the
    // position; the reply is rewound below for the same reason.
    data.setDataPosition(0);
    const status_t err = code == PING_TRANSACTION ? NO_ERROR : onTransact(code, data, reply, flags);
    if (reply != nullptr) reply->setDataPosition(0);
    return err;
}

status_t BBinder::linkToDeath(const sp<DeathRecipient>&, void*, uint32_t) { return INVALID_OPERATION; }

status_t BBinder::unlinkToDeath(const wp<DeathRecipient>&, void*, uint32_t, wp<DeathRecipient>*) {
    return INVALID_OPERATION;
}

status_t BBinder::onTransact(uint32_t code, const Parcel& /*data*/, Parcel* reply, uint32_t /*flags*/) {
    switch (code) {
        case INTERFACE_TRANSACTION:
            if (reply != nullptr) reply->writeString16(getInterfaceDescriptor());
            return NO_ERROR;
        default:
            return UNKNOWN_TRANSACTION;
    }
}

BpRefBase::BpRefBase(const sp<IBinder>& o) : mRemote(o.get()) {
    // This strong reference keeps the remote alive until the destructor gives it back under the
    // same id, `this`.
    if (mRemote != nullptr) mRemote->incStrong(this);
}

BpRefBase::~BpRefBase() {
    if (mRemote != nullptr) mRemote->decStrong(this);
}

IInterface::IInterface() = default;
IInterface::~IInterface() = default;

sp<IBinder> IInterface::asBinder(const IInterface* iface) {
    // A null interface gives a null binder, so the sp overload below needs no check of its own.
    if (iface == nullptr) return nullptr;
    return const_cast<IInterface*>(iface)->onAsBinder();
}

sp<IBinder> IInterface::asBinder(const sp<IInterface>& iface) { return asBinder(iface.get()); }

}  // namespace android
