/*
 * Both ends of the event callback: the proxy sends three integers and the stub passes them to
 * PostEvent_Template, each tracing the event by name.
 */
#include <channelmanager/IChannelManagerClient.h>

#include <android/log.h>

#include <serviceclient/Proxy.h>

namespace android {

class BpChannelManagerClient : public serviceclient::Proxy<IChannelManagerClient> {
public:
    explicit BpChannelManagerClient(const sp<IBinder>& impl) : Proxy(impl) {}

    void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) override {
        callTraced("EVENT_NOTIFY_TEMPLATE", EVENT_NOTIFY_TEMPLATE, nEvt, ext1, ext2);
    }
};

IMPLEMENT_META_INTERFACE(ChannelManagerClient, "koral.IChannelManagerClient")

status_t BnChannelManagerClient::onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) {
    switch (code) {
        // The one event that travels; PostEvent_QvServiceDeadth is raised inside the client's
        // process by the facade.
        case EVENT_NOTIFY_TEMPLATE:
            return serveTraced("EVENT_NOTIFY_TEMPLATE", data, reply, &IChannelManagerClient::PostEvent_Template);
        default:
            __android_log_print(ANDROID_LOG_WARN, "IChannelManagerClient", "Receive unknown code(%08x)\n", code);
            // The base class still answers binder's own codes, such as the interface query.
            return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android
