#ifndef SERVICECLIENT_SHAREDREF_H
#define SERVICECLIENT_SHAREDREF_H

#include <mutex>

#include <utils/RefBase.h>

namespace serviceclient {

// A strong reference that one thread may replace while others read it (a
// connection cleared by binderDied on a binder thread, say). Readers get
// their own strong copy, so the object stays alive while they use it. The
// lock is held only to copy the pointer; a replaced object is released
// after it, because its destructor may call into the binder runtime or
// into the facade.
template <typename T>
class SharedRef {
public:
    android::sp<T> get() const {
        std::lock_guard<std::mutex> guard(mLock);
        return mRef;
    }

    // Returns the reference held before.
    android::sp<T> exchange(const android::sp<T>& ref) {
        std::lock_guard<std::mutex> guard(mLock);
        android::sp<T> old = mRef;
        mRef = ref;
        return old;
    }

    void set(const android::sp<T>& ref) { exchange(ref); }
    void clear() { exchange(nullptr); }

    // Clears the reference only if `matches` holds for it (it runs under the
    // lock: it must not call out). Returns what was cleared, or empty.
    template <typename PRED>
    android::sp<T> clearIf(PRED matches) {
        std::lock_guard<std::mutex> guard(mLock);
        android::sp<T> old;
        if (mRef != nullptr && matches(mRef)) {
            old = mRef;
            mRef.clear();
        }
        return old;
    }

private:
    mutable std::mutex mLock;
    android::sp<T> mRef;
};

}  // namespace serviceclient

#endif
