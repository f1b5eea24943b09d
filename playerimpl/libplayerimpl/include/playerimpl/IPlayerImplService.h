/*
 * Declares the one-call binder interface through which a client trades its callback object for an
 * IPlayerImpl, the connection its requests then use; BnPlayerImplService is the service-side half,
 * whose onTransact unpacks that call and runs connect.
 */
#ifndef PLAYERIMPL_IPLAYERIMPLSERVICE_H
#define PLAYERIMPL_IPLAYERIMPLSERVICE_H

#include <binder/IInterface.h>

#include <playerimpl/IPlayerImpl.h>
#include <playerimpl/IPlayerImplClient.h>
#include <serviceclient/Stub.h>

namespace android {

// The object registered as "koral.PlayerImpl": hands each client its connection.
class IPlayerImplService : public IInterface {
public:
    DECLARE_META_INTERFACE(PlayerImplService)

    enum {
        CONNECT = IBinder::FIRST_CALL_TRANSACTION,
    };

    virtual sp<IPlayerImpl> connect(const sp<IPlayerImplClient>& sampleClient) = 0;
};

class BnPlayerImplService : public serviceclient::Stub<IPlayerImplService> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags = 0) override;
};

}  // namespace android

#endif
