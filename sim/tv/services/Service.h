// The pieces every one of the five services is made of: the shared
// context with its connected clients, a connection per client built on the
// library's stub, and the entry object registered under the service's name.
#ifndef TVSIM_SERVICE_H
#define TVSIM_SERVICE_H

#include <binder/IInterface.h>
#include <binder/Parcel.h>

#include "ClientList.h"
#include "Events.h"
#include "ServiceContext.h"

namespace tvsim {

template <typename CLIENT>
struct Service : ServiceContext {
    using Client = CLIENT;

    Service(Tv& tv, ServiceId id, bool traced)
        : ServiceContext(tv, id, traced), clients([this](size_t n) { this->tv.clients.set(this->id, int32_t(n)); }) {}

    // Posts the event to every connected client; how many there were.
    size_t post(const Event& event) {
        const size_t reached =
            clients.forEach([&](const android::sp<CLIENT>& client) { event.shape->post(*client, event); });
        trace.eventPosted(event.shape->name, eventArguments(event), reached);
        return reached;
    }

    ClientList<CLIENT> clients;
};

// One client's connection: the library's stub BN over the model. Every
// request passes the service's fault plan first.
template <typename BN, typename SERVICE>
class Connection : public BN {
public:
    using Context = SERVICE;
    using Client = typename SERVICE::Client;

    Connection(SERVICE& service, const android::sp<Client>& client) : mCtx(service), mClient(client) {}

    android::status_t onTransact(uint32_t code, const android::Parcel& data, android::Parcel* reply,
                                 uint32_t flags) override {
        mCtx.admit(code);
        const android::status_t status = BN::onTransact(code, data, reply, flags);
        mCtx.finish(reply);
        return status;
    }

protected:
    // What disconnect does on every service: no more events to this client.
    void dropClient() { mCtx.clients.remove(mClient); }

    SERVICE& mCtx;
    const android::sp<Client> mClient;
};

// The object registered under the service's name: each connect makes a
// CONNECTION for the client and adds the client to those that get events.
template <typename BNSERVICE, typename REMOTE, typename CONNECTION>
class Entry : public BNSERVICE {
public:
    using Client = typename CONNECTION::Client;
    using Context = typename CONNECTION::Context;

    explicit Entry(Context& service) : mService(service) {}

    android::sp<REMOTE> connect(const android::sp<Client>& client) override {
        mService.trace("connect");
        mService.clients.add(client);
        return new CONNECTION(mService, client);
    }

    android::status_t onTransact(uint32_t code, const android::Parcel& data, android::Parcel* reply,
                                 uint32_t flags) override {
        mService.admit(code);
        const android::status_t status = BNSERVICE::onTransact(code, data, reply, flags);
        mService.finish(reply);
        return status;
    }

private:
    Context& mService;
};

}  // namespace tvsim

#endif
