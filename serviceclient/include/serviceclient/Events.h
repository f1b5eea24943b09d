#ifndef SERVICECLIENT_EVENTS_H
#define SERVICECLIENT_EVENTS_H

#include <utils/Errors.h>
#include <utils/Mutex.h>
#include <utils/RefBase.h>

namespace serviceclient {

// Event forwarding: the listener is copied under the facade's lock and
// called without it, so a listener may call back into the facade. The copy
// keeps the listener alive for the call even if setListener replaces it.
// An event without a listener is dropped.
template <typename LISTENER, typename... P, typename... A>
void forwardEvent(android::Mutex& lock, const android::sp<LISTENER>& listener, void (LISTENER::*event)(P...),
                  const A&... args) {
    android::sp<LISTENER> target;
    {
        android::Mutex::Autolock guard(lock);
        target = listener;
    }
    if (target != nullptr) (target.get()->*event)(args...);
}

// setListener: the old listener is released after the lock, so its
// destructor may use the facade.
template <typename LISTENER>
android::status_t storeListener(android::Mutex& lock, android::sp<LISTENER>& slot,
                                const android::sp<LISTENER>& listener) {
    android::sp<LISTENER> old;
    {
        android::Mutex::Autolock guard(lock);
        old = slot;
        slot = listener;
    }
    return android::NO_ERROR;
}

}  // namespace serviceclient

#endif
