/*
 * Keeps a locked map from id to object, whose cleanup functions run only when the map itself is
 * destroyed.
 */
#include "AttachedObjects.h"

#include <android/log.h>

namespace android {

AttachedObjects::~AttachedObjects() {
    for (const auto& [id, e] : mEntries) {
        if (e.func != nullptr) e.func(id, e.object, e.cleanupCookie);
    }
}

void AttachedObjects::attach(const void* id, void* object, void* cleanupCookie, IBinder::object_cleanup_func func) {
    std::lock_guard<std::mutex> lock(mLock);
    // emplace leaves an existing entry alone, so on a duplicate id the first object stays and the
    // new one is not kept.
    if (!mEntries.emplace(id, Entry{object, cleanupCookie, func}).second) {
        __android_log_print(ANDROID_LOG_ERROR, "IBinder", "object id %p is already attached", id);
    }
}

void* AttachedObjects::find(const void* id) const {
    std::lock_guard<std::mutex> lock(mLock);
    auto it = mEntries.find(id);
    return it == mEntries.end() ? nullptr : it->second.object;
}

void AttachedObjects::detach(const void* id) {
    std::lock_guard<std::mutex> lock(mLock);
    // The cleanup function is not called for an object detached here.
    mEntries.erase(id);
}

}  // namespace android
