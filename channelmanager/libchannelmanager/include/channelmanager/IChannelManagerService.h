/*
 * Declares the entry interface: a client passes in its callback object and receives the
 * IChannelManager on which it makes its further requests.
 */
#ifndef CHANNELMANAGER_ICHANNELMANAGERSERVICE_H
#define CHANNELMANAGER_ICHANNELMANAGERSERVICE_H

#include <binder/IInterface.h>

#include <channelmanager/IChannelManager.h>
#include <channelmanager/IChannelManagerClient.h>
#include <serviceclient/Stub.h>

namespace android {

// The object registered as "koral.channelManager": hands each client its connection.
class IChannelManagerService : public IInterface {
public:
    DECLARE_META_INTERFACE(ChannelManagerService)

    enum {
        // Equal to DISCONNECT in IChannelManager without a clash, since a code is interpreted by
        // the binder object it is sent to.
        CONNECT = 1,
    };

    virtual sp<IChannelManager> connect(const sp<IChannelManagerClient>& channelManagerClient) = 0;
};

class BnChannelManagerService : public serviceclient::Stub<IChannelManagerService> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags = 0) override;
};

}  // namespace android

#endif
