/*
 * Plays the channel manager for the tests with fixed answers. A connect reaches Entry, which
 * records the client in mClients and returns a Connection carrying the number that call gave. A
 * later CM_POST_TEMPLATE request names that number to pick the client whose event is raised. One
 * Entry, published by serveChannelManager, serves all connections.
 */
#include "ChannelTestService.h"

#include <channelmanager/IChannelManagerService.h>
#include <wire/ServiceProcessTest.h>

using namespace android;

namespace koral::test {
namespace {

// One client's connection: it answers the two counts, and 1 for any other
// request with a result.
class Connection : public wire::TestConnection {
public:
    explicit Connection(int number) : TestConnection("koral.IChannelManager", number) {}

private:
    status_t answer(uint32_t code, int /*number*/, Parcel* reply) override {
        switch (code) {
            // DISCONNECT is the one code that leaves the reply empty.
            case IChannelManager::DISCONNECT: return NO_ERROR;
            case IChannelManager::CHANNELMANAGER_GetProgramCount: reply->writeInt32(kTestProgramCount); return NO_ERROR;
            case IChannelManager::CHANNELMANAGER_GetNvodSrvCount: reply->writeInt32(kTestNvodCount); return NO_ERROR;
            default: reply->writeInt32(1); return NO_ERROR;
        }
    }
};

class Entry : public BnChannelManagerService {
public:
    sp<IChannelManager> connect(const sp<IChannelManagerClient>& channelManagerClient) override {
        return IChannelManager::asInterface(new Connection(mClients.connected(channelManagerClient)));
    }

    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) override {
        // The control code is taken out before the base stub sees it, and other codes pass on
        // unchanged.
        if (code != CM_POST_TEMPLATE) return BnChannelManagerService::onTransact(code, data, reply, flags);
        const int32_t number = data.readInt32();
        const int32_t a = data.readInt32(), b = data.readInt32(), c = data.readInt32();
        const sp<IChannelManagerClient> client = mClients.at(number);
        // Where the list gives no client for the number, the caller gets BAD_VALUE and no event is
        // posted.
        if (client == nullptr) return BAD_VALUE;
        client->PostEvent_Template(a, b, c);
        return NO_ERROR;
    }

private:
    wire::ClientList<IChannelManagerClient> mClients;
};

}  // namespace

int serveChannelManager(ProcessLatch* ready) {
    return wire::serveForever("koral.channelManager", new Entry(), ready);
}

}  // namespace koral::test
