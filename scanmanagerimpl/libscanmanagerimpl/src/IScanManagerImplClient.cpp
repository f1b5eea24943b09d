/*
 * Carries one client callback across binder in both directions. The proxy packs an event and its
 * three integers into a single transaction, and the stub unpacks them and calls the
 * implementation's PostEvent_Template. Any other code is logged and left to BBinder, whose status
 * goes back to the sender.
 */
#include <scanmanagerimpl/IScanManagerImplClient.h>

#include <android/log.h>

#include <serviceclient/Proxy.h>

namespace android {

class BpScanManagerImplClient : public serviceclient::Proxy<IScanManagerImplClient> {
public:
    explicit BpScanManagerImplClient(const sp<IBinder>& impl) : Proxy(impl) {}

    void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        call(EVENT_NOTIFY_TEMPLATE, nEvt, ext1, ext2);
    }
};

IMPLEMENT_META_INTERFACE(ScanManagerImplClient, "koral.IScanManagerImplClient")

status_t BnScanManagerImplClient::onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) {
    switch (code) {
        case EVENT_NOTIFY_TEMPLATE: return serve(data, reply, &IScanManagerImplClient::PostEvent_Template);
        default:
            __android_log_print(ANDROID_LOG_WARN, "IScanManagerImplClient", "Receive unknown code(%08x)\n", code);
            return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android
