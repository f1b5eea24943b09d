/*
 * Carries the service registry's calls over binder, in both directions. The proxy packs a call's
 * arguments into a Parcel and transacts on the remote binder; onTransact() unpacks them and calls
 * the local implementation. Nothing but the matching order of writes and reads ties the two sides
 * together, so a field added or moved on one side must change on the other.
 * defaultServiceManager() builds the process's shared instance from the context object and keeps
 * it.
 */
#include <binder/IServiceManager.h>

#include <unistd.h>

#include <mutex>

#include <android/log.h>
#include <binder/Parcel.h>
#include <binder/ProcessState.h>
#include <utils/String8.h>

namespace android {

namespace {

constexpr int kGetServiceChecks = 5;

}  // namespace

class BpServiceManager : public BpInterface<IServiceManager> {
public:
    explicit BpServiceManager(const sp<IBinder>& impl) : BpInterface<IServiceManager>(impl) {}

    // Polls checkService() from the caller's own thread, so it can block: a name that never turns
    // up costs five lookups and about five seconds before null comes back.
    sp<IBinder> getService(const String16& name) const override {
        for (int n = 0; n < kGetServiceChecks; n++) {
            sp<IBinder> svc = checkService(name);
            if (svc != nullptr) return svc;
            __android_log_print(ANDROID_LOG_INFO, "ServiceManager", "Waiting for service %s...\n",
                                String8(name).string());
            sleep(1);
        }
        return nullptr;
    }

    sp<IBinder> checkService(const String16& name) const override {
        Parcel data, reply;
        data.writeInterfaceToken(IServiceManager::getInterfaceDescriptor());
        data.writeString16(name);
        remote()->transact(CHECK_SERVICE_TRANSACTION, data, &reply);
        return reply.readStrongBinder();
    }

    status_t addService(const String16& name, const sp<IBinder>& service, bool allowIsolated) override {
        Parcel data, reply;
        data.writeInterfaceToken(IServiceManager::getInterfaceDescriptor());
        data.writeString16(name);
        data.writeStrongBinder(service);
        data.writeInt32(allowIsolated ? 1 : 0);
        const status_t err = remote()->transact(ADD_SERVICE_TRANSACTION, data, &reply);
        // A transport error wins; otherwise the result is the int32 that the serving side wrote
        // from its own addService().
        return err == NO_ERROR ? reply.readExceptionCode() : err;
    }

    Vector<String16> listServices() override {
        Vector<String16> res;
        // Each index is its own transaction and the first error ends the list: with three
        // services, 0 to 2 bring names and 3 gets NAME_NOT_FOUND, four round trips in all.
        for (int32_t n = 0;; n++) {
            Parcel data, reply;
            data.writeInterfaceToken(IServiceManager::getInterfaceDescriptor());
            data.writeInt32(n);
            if (remote()->transact(LIST_SERVICES_TRANSACTION, data, &reply) != NO_ERROR) break;
            res.add(reply.readString16());
        }
        return res;
    }
};

IMPLEMENT_META_INTERFACE(ServiceManager, "android.os.IServiceManager")

status_t BnServiceManager::onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) {
    switch (code) {
        case GET_SERVICE_TRANSACTION:
        case CHECK_SERVICE_TRANSACTION: {
            // Reading the token also moves the cursor past it, so this has to come before the
            // arguments are read.
            if (!data.checkInterface(this)) return PERMISSION_DENIED;
            const String16 name = data.readString16();
            reply->writeStrongBinder(code == GET_SERVICE_TRANSACTION ? getService(name) : checkService(name));
            return NO_ERROR;
        }
        case ADD_SERVICE_TRANSACTION: {
            if (!data.checkInterface(this)) return PERMISSION_DENIED;
            const String16 name = data.readString16();
            const sp<IBinder> service = data.readStrongBinder();
            const bool allowIsolated = data.readInt32() != 0;
            // The outcome travels in the reply body, while the transaction itself still reports
            // NO_ERROR.
            reply->writeInt32(addService(name, service, allowIsolated));
            return NO_ERROR;
        }
        case LIST_SERVICES_TRANSACTION: {
            if (!data.checkInterface(this)) return PERMISSION_DENIED;
            const int32_t n = data.readInt32();
            const Vector<String16> list = listServices();
            if (n < 0 || size_t(n) >= list.size()) return NAME_NOT_FOUND;
            reply->writeString16(list[size_t(n)]);
            return NO_ERROR;
        }
        default:
            return BBinder::onTransact(code, data, reply, flags);
    }
}

sp<IServiceManager> defaultServiceManager() {
    static std::mutex lock;
    static sp<IServiceManager> gDefaultServiceManager;
    // Held through the wait as well: while the context object is unavailable, the first caller
    // retries each second without limit and other callers queue here.
    std::lock_guard<std::mutex> guard(lock);
    while (gDefaultServiceManager == nullptr) {
        gDefaultServiceManager = interface_cast<IServiceManager>(ProcessState::self()->getContextObject(nullptr));
        if (gDefaultServiceManager == nullptr) sleep(1);
    }
    return gDefaultServiceManager;
}

}  // namespace android
