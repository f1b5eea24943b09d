/*
 * Lets a client trade its callback object for a connection: it passes in the object that will take
 * its events and gets back the interface its requests go through.
 */
#ifndef SCANMANAGERIMPL_ISCANMANAGERIMPLSERVICE_H
#define SCANMANAGERIMPL_ISCANMANAGERIMPLSERVICE_H

#include <binder/IInterface.h>

#include <scanmanagerimpl/IScanManagerImpl.h>
#include <scanmanagerimpl/IScanManagerImplClient.h>
#include <serviceclient/Stub.h>

namespace android {

// The object registered as "koral.ScanManagerImpl": hands each client its
// connection.
class IScanManagerImplService : public IInterface {
public:
    DECLARE_META_INTERFACE(ScanManagerImplService)

    enum {
        CONNECT = IBinder::FIRST_CALL_TRANSACTION,
    };

    virtual sp<IScanManagerImpl> connect(const sp<IScanManagerImplClient>& client) = 0;
};

// The service derives from this class and supplies connect, which stays pure here.
class BnScanManagerImplService : public serviceclient::Stub<IScanManagerImplService> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags = 0) override;
};

}  // namespace android

#endif
