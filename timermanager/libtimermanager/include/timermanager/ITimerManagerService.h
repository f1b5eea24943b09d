/*
 * Defines the entry point where a client and the timer manager meet: the client hands connect its
 * ITimerManagerClient and gets an ITimerManager, so requests go through the result and events come
 * back through the argument.
 */
#ifndef TIMERMANAGER_ITIMERMANAGERSERVICE_H
#define TIMERMANAGER_ITIMERMANAGERSERVICE_H

#include <binder/IInterface.h>

#include <serviceclient/Stub.h>
#include <timermanager/ITimerManager.h>
#include <timermanager/ITimerManagerClient.h>

namespace android {

// The object registered as "koral.TimerManager": hands each client its connection.
class ITimerManagerService : public IInterface {
public:
    DECLARE_META_INTERFACE(TimerManagerService)

    enum {
        CONNECT = IBinder::FIRST_CALL_TRANSACTION,
    };

    virtual sp<ITimerManager> connect(const sp<ITimerManagerClient>& client) = 0;
};

class BnTimerManagerService : public serviceclient::Stub<ITimerManagerService> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags = 0) override;
};

}  // namespace android

#endif
