/*
 * Lets a client hand its callback object to the player service over binder and get back an
 * IPlayerImpl connection, with one transaction, CONNECT, sent by the proxy and dispatched by
 * onTransact.
 */
#include <playerimpl/IPlayerImplService.h>

#include <serviceclient/Proxy.h>

namespace android {

class BpPlayerImplService : public serviceclient::Proxy<IPlayerImplService> {
public:
    explicit BpPlayerImplService(const sp<IBinder>& impl) : Proxy(impl) {}

    sp<IPlayerImpl> connect(const sp<IPlayerImplClient>& sampleClient) override {
        return call<sp<IPlayerImpl>>(CONNECT, sampleClient);
    }
};

IMPLEMENT_META_INTERFACE(PlayerImplService, "koral.IPlayerImplService")

status_t BnPlayerImplService::onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) {
    switch (code) {
        // Other codes go to the base class.
        case CONNECT: return serve(data, reply, &IPlayerImplService::connect);
        default: return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android
