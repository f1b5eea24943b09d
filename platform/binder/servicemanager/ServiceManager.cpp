/*
 * Keeps services in a map from name to binder, with a sorted vector of the same names beside it so
 * that a listing request can fetch one name by index. One mutex guards both, and a change to the
 * set of names must update the two together. Registering a remote service also subscribes to its
 * death, and the death notice later removes the names that still point to it.
 */
#include "ServiceManager.h"

#include <algorithm>

#include <binder/Parcel.h>

namespace servicemanager {

using namespace android;

namespace {

// Counted in 16-bit units, as String16 does: 127 are accepted, 128 give BAD_VALUE.
constexpr size_t kMaxNameLength = 127;
// Names one registry holds; beyond it a new name is refused (a known one may be replaced).
constexpr size_t kMaxServices = 4096;

}  // namespace

// The registry itself never waits: waiting is the caller's business.
sp<IBinder> ServiceManager::getService(const String16& name) const { return checkService(name); }

sp<IBinder> ServiceManager::checkService(const String16& name) const {
    std::lock_guard<std::mutex> lock(mLock);
    auto it = mServices.find(name);
    return it == mServices.end() ? nullptr : it->second;
}

status_t ServiceManager::addService(const String16& name, const sp<IBinder>& service, bool /*allowIsolated*/) {
    if (name.size() == 0 || name.size() > kMaxNameLength || service == nullptr) return BAD_VALUE;
    {
        std::lock_guard<std::mutex> lock(mLock);
        auto it = mServices.find(name);
        if (it != mServices.end()) {
            // Replacing a service leaves the set of names as it was, so mNames needs no change.
            it->second = service;
        } else if (mServices.size() >= kMaxServices) {
            return NO_MEMORY;
        } else {
            mServices.emplace(name, service);
            mNames.insert(std::lower_bound(mNames.begin(), mNames.end(), name), name);
        }
    }
    // Done after the lock is released. An object that lives in this process has no remote side to
    // watch.
    if (service->remoteBinder() != nullptr) service->linkToDeath(this);
    return NO_ERROR;
}

Vector<String16> ServiceManager::listServices() {
    std::lock_guard<std::mutex> lock(mLock);
    Vector<String16> names;
    for (const auto& [name, service] : mServices) names.add(name);
    return names;
}

// The caller must hold mLock. The binary search relies on mNames being sorted.
void ServiceManager::eraseName(const String16& name) {
    auto it = std::lower_bound(mNames.begin(), mNames.end(), name);
    if (it != mNames.end() && *it == name) mNames.erase(it);
}

void ServiceManager::binderDied(const wp<IBinder>& who) {
    std::lock_guard<std::mutex> lock(mLock);
    // The loop runs to the end because one binder may be registered under several names. A name
    // since given to another binder does not match and stays.
    for (auto it = mServices.begin(); it != mServices.end();) {
        if (it->second.get() != who.unsafe_get()) {
            ++it;
            continue;
        }
        // Must come before the map's erase, which destroys the key that it->first refers to.
        eraseName(it->first);
        it = mServices.erase(it);
    }
}

status_t ServiceManager::onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) {
    if (code != LIST_SERVICES_TRANSACTION) return BnServiceManager::onTransact(code, data, reply, flags);
    if (!data.checkInterface(this)) return PERMISSION_DENIED;
    const int32_t n = data.readInt32();
    std::lock_guard<std::mutex> lock(mLock);
    // With three names, 0 to 2 are answered and 3 gives NAME_NOT_FOUND, which tells a caller
    // counting upwards that the list has ended.
    if (n < 0 || size_t(n) >= mNames.size()) return NAME_NOT_FOUND;
    reply->writeString16(mNames[size_t(n)]);
    return NO_ERROR;
}

}  // namespace servicemanager
