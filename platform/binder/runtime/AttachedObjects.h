// The objects a process keeps with one binder (IBinder::attachObject).
#ifndef BINDER_ATTACHEDOBJECTS_H
#define BINDER_ATTACHEDOBJECTS_H

#include <map>
#include <mutex>

#include <binder/IBinder.h>

namespace android {

class AttachedObjects {
public:
    // Runs the cleanup of every object still attached.
    ~AttachedObjects();

    void attach(const void* id, void* object, void* cleanupCookie, IBinder::object_cleanup_func func);
    void* find(const void* id) const;
    void detach(const void* id);

private:
    struct Entry {
        void* object;
        void* cleanupCookie;
        IBinder::object_cleanup_func func;
    };

    mutable std::mutex mLock;
    std::map<const void*, Entry> mEntries;
};

}  // namespace android

#endif
