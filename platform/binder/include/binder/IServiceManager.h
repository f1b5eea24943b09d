/*
 * Declares the typed interface to the registry that maps names to binders. Clients reach it
 * through defaultServiceManager, and the getService template adds the cast to the wanted
 * interface. An implementation derives from BnServiceManager and receives requests by the codes
 * listed in the enum.
 */
#ifndef BINDER_ISERVICEMANAGER_H
#define BINDER_ISERVICEMANAGER_H

#include <binder/IInterface.h>
#include <utils/Vector.h>

namespace android {

class IServiceManager : public IInterface {
public:
    DECLARE_META_INTERFACE(ServiceManager)

    // Waits for the service as the platform does: five checks one second apart.
    virtual sp<IBinder> getService(const String16& name) const = 0;
    // Returns at once, empty when the name is not registered.
    virtual sp<IBinder> checkService(const String16& name) const = 0;
    virtual status_t addService(const String16& name, const sp<IBinder>& service,
                                bool allowIsolated = false) = 0;
    virtual Vector<String16> listServices() = 0;

    // The codes count up from 1 to 4 and both sides must agree on them, so a new one goes at the
    // end.
    enum {
        GET_SERVICE_TRANSACTION = IBinder::FIRST_CALL_TRANSACTION,
        CHECK_SERVICE_TRANSACTION,
        ADD_SERVICE_TRANSACTION,
        LIST_SERVICES_TRANSACTION,
    };
};

sp<IServiceManager> defaultServiceManager();

template <typename INTERFACE>
status_t getService(const String16& name, sp<INTERFACE>* outService) {
    // Without a service manager outService stays untouched; when the lookup or the cast gives
    // nothing, it is set to null. Both cases return NAME_NOT_FOUND.
    const sp<IServiceManager> sm = defaultServiceManager();
    if (sm != nullptr) {
        *outService = interface_cast<INTERFACE>(sm->getService(name));
        if ((*outService) != nullptr) return NO_ERROR;
    }
    return NAME_NOT_FOUND;
}

class BnServiceManager : public BnInterface<IServiceManager> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags = 0) override;
};

}  // namespace android

#endif
