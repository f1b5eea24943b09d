/*
 * Plays the service side of the timer facade's tests. Each connect stores the client in a list and
 * wraps the number it gets there in a new connection, which writes that number into its replies.
 * Control requests arrive on the entry object itself, name a client by the same number, and become
 * callbacks: either an entry of the case table sent through the client proxy, or a parcel built by
 * hand. List, replies and control requests must therefore agree on the numbering.
 */
#include "TimerTestService.h"

#include <timermanager/ITimerManagerService.h>
#include <wire/ServiceProcessTest.h>

#include "ClientCases.h"

using namespace android;

namespace koral::test {
namespace {

// One client's connection: it answers each request with its number.
class Connection : public wire::TestConnection {
public:
    explicit Connection(int number) : TestConnection("koral.ITimerManager", number) {}

private:
    status_t answer(uint32_t code, int number, Parcel* reply) override {
        // DISCONNECT has no result to return, so its reply stays empty.
        if (code != ITimerManager::DISCONNECT) reply->writeInt32(number);
        return NO_ERROR;
    }
};

class Entry : public BnTimerManagerService {
public:
    sp<ITimerManager> connect(const sp<ITimerManagerClient>& client) override {
        return ITimerManager::asInterface(new Connection(mClients.connected(client)));
    }

    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) override {
        // Lower codes belong to the ordinary interface. Control requests begin directly with the
        // connection number, so they must branch off before the base class handles them.
        if (code < TIMER_POST_CASE) return BnTimerManagerService::onTransact(code, data, reply, flags);
        const sp<ITimerManagerClient> client = mClients.at(data.readInt32());
        const int32_t value = data.readInt32();
        if (client == nullptr) return BAD_VALUE;
        switch (code) {
            case TIMER_POST_CASE: return postCase(client, value);
            case TIMER_POST_RAW: return postRaw(client, uint32_t(value));
            default: return UNKNOWN_TRANSACTION;
        }
    }

private:
    static status_t postCase(const sp<ITimerManagerClient>& client, int32_t index) {
        if (index < 0 || size_t(index) >= timercases::clientCases().size()) return BAD_VALUE;
        timercases::clientCases()[index].send(*client);
        return NO_ERROR;
    }

    static status_t postRaw(const sp<ITimerManagerClient>& client, uint32_t code) {
        Parcel event, none;
        event.writeInterfaceToken(String16("koral.ITimerManagerClient"));
        for (const int32_t word : {1, 2, 3}) event.writeInt32(word);
        // Transacting on the binder beneath the proxy allows codes for which the proxy has no
        // method.
        return IInterface::asBinder(client)->transact(code, event, &none);
    }

    wire::ClientList<ITimerManagerClient> mClients;
};

}  // namespace

int serveTimerManager(ProcessLatch* ready) {
    return wire::serveForever("koral.TimerManager", new Entry(), ready);
}

}  // namespace koral::test
