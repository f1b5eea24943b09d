#include "ServiceManager.h"

namespace servicemanager {

using namespace android;

namespace {

constexpr size_t kMaxNameLength = 127;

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
        mServices[name] = service;
    }
    if (service->remoteBinder() != nullptr) service->linkToDeath(this);
    return NO_ERROR;
}

Vector<String16> ServiceManager::listServices() {
    std::lock_guard<std::mutex> lock(mLock);
    Vector<String16> names;
    for (const auto& [name, service] : mServices) names.add(name);
    return names;
}

void ServiceManager::binderDied(const wp<IBinder>& who) {
    std::lock_guard<std::mutex> lock(mLock);
    for (auto it = mServices.begin(); it != mServices.end();) {
        it = it->second.get() == who.unsafe_get() ? mServices.erase(it) : std::next(it);
    }
}

}  // namespace servicemanager
