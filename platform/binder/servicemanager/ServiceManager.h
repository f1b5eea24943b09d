// The context manager: the registry of services by name.
#ifndef SERVICEMANAGER_SERVICEMANAGER_H
#define SERVICEMANAGER_SERVICEMANAGER_H

#include <map>
#include <mutex>
#include <vector>

#include <binder/IServiceManager.h>

namespace servicemanager {

class ServiceManager : public android::BnServiceManager, public android::IBinder::DeathRecipient {
public:
    android::sp<android::IBinder> getService(const android::String16& name) const override;
    android::sp<android::IBinder> checkService(const android::String16& name) const override;
    android::status_t addService(const android::String16& name, const android::sp<android::IBinder>& service,
                                 bool allowIsolated) override;
    android::Vector<android::String16> listServices() override;

    // A service's process has gone: its names go with it.
    void binderDied(const android::wp<android::IBinder>& who) override;

protected:
    // Listing answers each index from a sorted copy of the names, not by building the whole list.
    android::status_t onTransact(uint32_t code, const android::Parcel& data, android::Parcel* reply,
                                 uint32_t flags) override;

private:
    void eraseName(const android::String16& name);

    mutable std::mutex mLock;
    std::map<android::String16, android::sp<android::IBinder>> mServices;
    std::vector<android::String16> mNames;  // the keys of mServices, in order
};

}  // namespace servicemanager

#endif
