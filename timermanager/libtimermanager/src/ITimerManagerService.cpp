/*
 * Carries the one call of the entry service, connect, in both directions: the proxy sends the
 * client's callback interface and receives the ITimerManager on which all further timer requests
 * are made, and the stub serves the same code.
 */
#include <timermanager/ITimerManagerService.h>

#include <serviceclient/Proxy.h>

namespace android {

class BpTimerManagerService : public serviceclient::Proxy<ITimerManagerService> {
public:
    explicit BpTimerManagerService(const sp<IBinder>& impl) : Proxy(impl) {}

    sp<ITimerManager> connect(const sp<ITimerManagerClient>& client) override {
        return call<sp<ITimerManager>>(CONNECT, client);
    }
};

IMPLEMENT_META_INTERFACE(TimerManagerService, "koral.ITimerManagerService")

status_t BnTimerManagerService::onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) {
    switch (code) {
        case CONNECT: return serve(data, reply, &ITimerManagerService::connect);
        default: return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android
