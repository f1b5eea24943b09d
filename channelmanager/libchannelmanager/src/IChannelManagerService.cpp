/*
 * Both ends of the service entry, whose single call, connect, takes the client's callback
 * interface and returns the connection.
 */
#include <channelmanager/IChannelManagerService.h>

#include <serviceclient/Proxy.h>

namespace android {

class BpChannelManagerService : public serviceclient::Proxy<IChannelManagerService> {
public:
    explicit BpChannelManagerService(const sp<IBinder>& impl) : Proxy(impl) {}

    sp<IChannelManager> connect(const sp<IChannelManagerClient>& channelManagerClient) override {
        // The client travels as a binder, so the service can call it back later.
        return call<sp<IChannelManager>>(CONNECT, channelManagerClient);
    }
};

IMPLEMENT_META_INTERFACE(ChannelManagerService, "koral.IChannelManagerService")

status_t BnChannelManagerService::onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) {
    switch (code) {
        case CONNECT: return serve(data, reply, &IChannelManagerService::connect);
        // Binder's own codes are answered by the base class.
        default: return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android
