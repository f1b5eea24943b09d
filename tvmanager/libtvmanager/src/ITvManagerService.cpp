/*
 * Opens a client's session over Binder: CONNECT carries the caller's ITvManagerClient callback to
 * the service and brings back the ITvManager used for requests, while other codes are left to
 * BBinder.
 */
#include <tvmanager/ITvManagerService.h>

#include <serviceclient/Proxy.h>

namespace android {

class BpTvManagerService : public serviceclient::Proxy<ITvManagerService> {
public:
    explicit BpTvManagerService(const sp<IBinder>& impl) : Proxy(impl) {}

    sp<ITvManager> connect(const sp<ITvManagerClient>& client) override {
        return call<sp<ITvManager>>(CONNECT, client);
    }
};

IMPLEMENT_META_INTERFACE(TvManagerService, "koral.ITvManagerService")

status_t BnTvManagerService::onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) {
    switch (code) {
        case CONNECT: return serve(data, reply, &ITvManagerService::connect);
        default: return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android
