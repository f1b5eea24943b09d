#ifndef CHANNELMANAGER_ICHANNELMANAGERCLIENT_H
#define CHANNELMANAGER_ICHANNELMANAGERCLIENT_H

#include <stdint.h>

#include <binder/IInterface.h>

#include <serviceclient/Stub.h>

namespace android {

// The events the channel manager service posts to one connected client.
class IChannelManagerClient : public IInterface {
public:
    DECLARE_META_INTERFACE(ChannelManagerClient)

    enum {
        EVENT_NOTIFY_TEMPLATE = 1,
    };

    virtual void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
};

// The client's side: unmarshals each event and calls the facade.
class BnChannelManagerClient : public serviceclient::Stub<IChannelManagerClient> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags = 0) override;
};

}  // namespace android

#endif
