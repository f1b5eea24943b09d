/*
 * Entry point of the protocol: a client trades its event receiver for the connection that carries
 * its requests.
 */
#ifndef TVMANAGER_ITVMANAGERSERVICE_H
#define TVMANAGER_ITVMANAGERSERVICE_H

#include <binder/IInterface.h>

#include <serviceclient/Stub.h>
#include <tvmanager/ITvManager.h>
#include <tvmanager/ITvManagerClient.h>

namespace android {

// The object registered as "koral.TvManager": hands each client its connection.
class ITvManagerService : public IInterface {
public:
    DECLARE_META_INTERFACE(TvManagerService)

    enum {
        CONNECT = IBinder::FIRST_CALL_TRANSACTION,
    };

    // One call sets up both directions: the service sends events to client, and the caller sends
    // requests to the returned object.
    virtual sp<ITvManager> connect(const sp<ITvManagerClient>& client) = 0;
};

class BnTvManagerService : public serviceclient::Stub<ITvManagerService> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags = 0) override;
};

}  // namespace android

#endif
