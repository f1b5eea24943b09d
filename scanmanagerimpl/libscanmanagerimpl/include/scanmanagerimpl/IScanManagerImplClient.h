#ifndef SCANMANAGERIMPL_ISCANMANAGERIMPLCLIENT_H
#define SCANMANAGERIMPL_ISCANMANAGERIMPLCLIENT_H

#include <stdint.h>

#include <binder/IInterface.h>

#include <serviceclient/Stub.h>

namespace android {

// The event the scan manager service posts to one connected client.
class IScanManagerImplClient : public IInterface {
public:
    DECLARE_META_INTERFACE(ScanManagerImplClient)

    enum {
        EVENT_NOTIFY_TEMPLATE = IBinder::FIRST_CALL_TRANSACTION,
    };

    virtual void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
};

// The client's side: unmarshals the event and calls the facade.
class BnScanManagerImplClient : public serviceclient::Stub<IScanManagerImplClient> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags = 0) override;
};

}  // namespace android

#endif
