/*
 * Stands in for an object of another process behind the same IBinder interface that local objects
 * have. The handle and owner pid are fixed at construction, while the death state, the recipients
 * and the cached descriptor change later. Callers link recipients through linkToDeath, and the
 * runtime reports the owner's end through sendObituary.
 */
#ifndef BINDER_BPBINDER_H
#define BINDER_BPBINDER_H

#include <sys/types.h>

#include <memory>
#include <mutex>
#include <vector>

#include <binder/IBinder.h>

namespace android {

// Left incomplete here, so the destructor must be defined where the full type is known, as the
// unique_ptr member deletes it.
class AttachedObjects;

// A proxy for an object in another process, known to this process by its handle.
class BpBinder : public IBinder {
public:
    explicit BpBinder(int32_t handle);

    inline int32_t handle() const { return mHandle; }

    const String16& getInterfaceDescriptor() const override;
    bool isBinderAlive() const override;
    status_t pingBinder() override;

    status_t transact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags = 0) override;

    status_t linkToDeath(const sp<DeathRecipient>& recipient, void* cookie = nullptr,
                         uint32_t flags = 0) override;
    status_t unlinkToDeath(const wp<DeathRecipient>& recipient, void* cookie = nullptr, uint32_t flags = 0,
                           wp<DeathRecipient>* outRecipient = nullptr) override;

    BpBinder* remoteBinder() override;

    status_t dump(int fd, const Vector<String16>& args) override;
    void attachObject(const void* objectID, void* object, void* cleanupCookie, object_cleanup_func func) override;
    void* findObject(const void* objectID) const override;
    void detachObject(const void* objectID) override;

    // Runtime use: the owner of the object has gone; tells every recipient once.
    void sendObituary();

protected:
    ~BpBinder() override;

private:
    // One registered recipient; the weak pointer means that a link does not keep it alive.
    struct Obituary {
        wp<DeathRecipient> recipient;
        void* cookie;
        uint32_t flags;
    };

    bool validHere() const;

    const int32_t mHandle;
    const pid_t mOwnerPid;
    mutable std::mutex mLock;
    bool mAlive;
    bool mObitsSent;
    bool mDeathRequested;
    std::vector<Obituary> mObituaries;
    // getInterfaceDescriptor is const and returns a reference, so the text must live in the proxy
    // and be mutable.
    mutable String16 mDescriptorCache;
    mutable bool mDescriptorCached;
    const std::unique_ptr<AttachedObjects> mObjects;
};

}  // namespace android

#endif
