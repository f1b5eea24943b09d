/*
 * Carries the service's one operation across binder: the proxy sends a client callback object
 * under CONNECT and gets back the connection interface, which the stub obtains from its own
 * connect() override. Codes other than CONNECT go unlogged to BBinder.
 */
#include <scanmanagerimpl/IScanManagerImplService.h>

#include <serviceclient/Proxy.h>

namespace android {

class BpScanManagerImplService : public serviceclient::Proxy<IScanManagerImplService> {
public:
    explicit BpScanManagerImplService(const sp<IBinder>& impl) : Proxy(impl) {}

    sp<IScanManagerImpl> connect(const sp<IScanManagerImplClient>& client) override {
        return call<sp<IScanManagerImpl>>(CONNECT, client);
    }
};

IMPLEMENT_META_INTERFACE(ScanManagerImplService, "koral.IScanManagerImplService")

status_t BnScanManagerImplService::onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) {
    switch (code) {
        case CONNECT: return serve(data, reply, &IScanManagerImplService::connect);
        default: return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android
