/*
 * Plays the player service with fixed answers and raises the whole event table on demand. Entry
 * gives each connecting client a numbered Connection and keeps the client in mClient, where the
 * next connect replaces it. Connections count their requests in gRequests, which Entry reports for
 * PLAYER_REQUEST_COUNT, while PLAYER_POST_ALL runs the table against mClient.
 */
#include "PlayerTestService.h"

#include <atomic>
#include <mutex>

#include <playerimpl/IPlayerImplService.h>

#include <wire/ServiceProcessTest.h>

#include "PlayerEventCases.h"

using namespace android;

namespace koral::test {
namespace {

using wire::say;

// Atomic because connections raise it and Entry reads it without sharing a lock.
std::atomic<int32_t> gRequests{0};

// One client's connection: the route count it is asked for, 1 for any
// other request with a result (the facade's tests read no other values).
class Connection : public wire::TestConnection {
public:
    explicit Connection(int number) : TestConnection("koral.IPlayerImpl", number) {}

private:
    status_t answer(uint32_t code, int /*number*/, Parcel* reply) override {
        ++gRequests;
        switch (code) {
            case IPlayerImpl::DISCONNECT: return NO_ERROR;
            case IPlayerImpl::DVB_GET_DTV_ROUNTCOUNT: reply->writeInt32(kTestRouteCount); return NO_ERROR;
            default: reply->writeInt32(1); return NO_ERROR;
        }
    }
};

class Entry : public BnPlayerImplService {
public:
    sp<IPlayerImpl> connect(const sp<IPlayerImplClient>& sampleClient) override {
        std::lock_guard<std::mutex> lock(mLock);
        mClient = sampleClient;
        // Incremented before use, so the first client is number 1.
        const int number = ++mConnections;
        say("connect %d", number);
        return IPlayerImpl::asInterface(new Connection(number));
    }

    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) override {
        switch (code) {
            case PLAYER_POST_ALL: return postAll();
            case PLAYER_REQUEST_COUNT: reply->writeInt32(gRequests); return NO_ERROR;
            default: return BnPlayerImplService::onTransact(code, data, reply, flags);
        }
    }

private:
    status_t postAll() {
        sp<IPlayerImplClient> client;
        {
            // The lock covers only the copy. The posts run outside it, so a connect need not wait
            // for the whole table, and the copied strong pointer keeps the client alive if mClient
            // is replaced meanwhile.
            std::lock_guard<std::mutex> lock(mLock);
            client = mClient;
        }
        if (client == nullptr) return DEAD_OBJECT;
        for (const playertest::EventCase& event : playertest::eventCases()) event.post(*client);
        say("posted all");
        return NO_ERROR;
    }

    std::mutex mLock;
    sp<IPlayerImplClient> mClient;
    int mConnections = 0;
};

}  // namespace

int servePlayer(ProcessLatch* ready) {
    return wire::serveForever("koral.PlayerImpl", new Entry(), ready);
}

}  // namespace koral::test
