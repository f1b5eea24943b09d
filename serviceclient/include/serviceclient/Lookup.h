#ifndef SERVICECLIENT_LOOKUP_H
#define SERVICECLIENT_LOOKUP_H

#include <unistd.h>

#include <android/log.h>
#include <binder/IServiceManager.h>
#include <utils/Mutex.h>
#include <utils/String16.h>

namespace serviceclient {

// What a facade is registered as and what it logs while looking for it.
struct ServiceNames {
    const char* service;  // registered name
    const char* tag;      // log tag: the facade's class name
    const char* waiting;  // logged (warning) before each retry
    const char* failure;  // logged (error) when the service was not found
};

constexpr int kLookupRetries = 2;
constexpr useconds_t kLookupRetryWaitUs = 500000;

inline android::sp<android::IBinder> findService(const ServiceNames& names) {
    const android::sp<android::IServiceManager> sm = android::defaultServiceManager();
    const android::String16 name(names.service);
    android::sp<android::IBinder> binder;
    for (int attempt = 0;; ++attempt) {
        if (sm != nullptr) binder = sm->getService(name);
        if (binder != nullptr || attempt >= kLookupRetries) return binder;
        __android_log_print(ANDROID_LOG_WARN, names.tag, "%s", names.waiting);
        usleep(kLookupRetryWaitUs);
    }
}

// The facade's lookup: returns the cached service entry object, or looks
// it up (three attempts), watches it with the facade's death notifier and
// caches it. All of it runs under the facade's lock, waits included, so
// concurrent callers share one lookup. Returns a copy made under the lock:
// the death notifier may clear the cache on a binder thread at any time.
template <typename ISERVICE, typename NOTIFIER>
android::sp<ISERVICE> lookupService(android::Mutex& lock, android::sp<ISERVICE>& cache,
                                    android::sp<NOTIFIER>& notifier, const ServiceNames& names) {
    android::Mutex::Autolock guard(lock);
    if (cache != nullptr) return cache;
    const android::sp<android::IBinder> binder = findService(names);
    if (binder != nullptr) {
        if (notifier == nullptr) notifier = new NOTIFIER();
        binder->linkToDeath(notifier, nullptr, 0);
        cache = android::interface_cast<ISERVICE>(binder);
    }
    if (cache == nullptr) __android_log_print(ANDROID_LOG_ERROR, names.tag, "%s", names.failure);
    return cache;
}

// DeathNotifier::binderDied: the next lookup starts afresh.
template <typename ISERVICE>
void forgetService(android::Mutex& lock, android::sp<ISERVICE>& cache) {
    android::sp<ISERVICE> dead;
    android::Mutex::Autolock guard(lock);
    dead = cache;
    cache.clear();
}

// DeathNotifier's destructor: stop watching the cached entry object.
template <typename ISERVICE>
void unwatchService(android::Mutex& lock, const android::sp<ISERVICE>& cache,
                    android::IBinder::DeathRecipient* notifier) {
    android::Mutex::Autolock guard(lock);
    if (cache != nullptr) {
        android::IInterface::asBinder(cache)->unlinkToDeath(notifier, nullptr, 0, nullptr);
    }
}

}  // namespace serviceclient

#endif
