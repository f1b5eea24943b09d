/*
 * Stands in for the TV service in a process of its own. The entry gives each client a numbered
 * connection, which prints the requests it receives and then answers them with fixed values. Codes
 * from TV_POST_SIGNAL_LOCK upwards drive the connection instead: they post events to its client or
 * release a held input switch. A held switch blocks its binder thread on a condition variable
 * until a release arrives on another thread, so the lock and the release count are shared between
 * requests of one connection.
 */
#include "TvTestService.h"

#include <stdio.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <tvmanager/ITvManagerService.h>
#include <wire/ServiceProcessTest.h>

using namespace android;
using wire::say;

namespace koral::test {

// Reads the raw bytes without moving the parcel's position, so the arguments can still be read
// afterwards. On a little-endian machine the int32 5 becomes "05000000".
std::string requestText(const Parcel& data) {
    std::string text;
    char byte[3];
    for (size_t i = data.dataPosition(); i < data.dataSize(); ++i) {
        snprintf(byte, sizeof byte, "%02x", data.data()[i]);
        text += byte;
    }
    return text;
}

namespace {

// One client's connection. It answers the requests the facade tests use
// and 1 for any other request with a result.
class Connection : public BBinder {
public:
    Connection(int number, const sp<ITvManagerClient>& client) : mNumber(number), mClient(client) {}

    const String16& getInterfaceDescriptor() const override { return ITvManager::descriptor; }

protected:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t /*flags*/) override {
        if (code >= TV_POST_SIGNAL_LOCK) return control(code, data);
        // The check also moves the position past the interface token, so the printed text and the
        // later reads start at the first argument.
        if (!data.enforceInterface(ITvManager::descriptor)) return PERMISSION_DENIED;
        say("conn %d code %u", mNumber, code);
        say("conn %d request %u %s", mNumber, code, requestText(data).c_str());
        switch (code) {
            case ITvManager::DISCONNECT: return NO_ERROR;
            case ITvManager::TVMANAGER_GET_CURRENT_INPUT_SOURCE: reply->writeInt32(kTestInputSource); return NO_ERROR;
            case ITvManager::TVMANAGER_SET_INPUT_SOURCE:
            case ITvManager::TVMANAGER_SET_INPUT_SOURCE_WRITEDB: return switchSource(data.readInt32(), reply);
            default: reply->writeInt32(1); return NO_ERROR;
        }
    }

private:
    status_t switchSource(int32_t source, Parcel* reply) {
        say("conn %d begin switch %d", mNumber, source);
        if (source >= kHeldSource) {
            std::unique_lock<std::mutex> lock(mLock);
            // Releases are counted, so one that arrives before the wait begins is not lost, and
            // each lets a single switch through.
            mReleased.wait(lock, [&] { return mReleases > 0; });
            --mReleases;
        }
        say("conn %d end switch %d", mNumber, source);
        reply->writeInt32(1);
        return NO_ERROR;
    }

    status_t control(uint32_t code, const Parcel& data) {
        switch (code) {
            case TV_POST_SIGNAL_LOCK: {
                const int32_t a = data.readInt32(), b = data.readInt32(), c = data.readInt32();
                mClient->PostEvent_SignalLock(a, b, c);
                return NO_ERROR;
            }
            case TV_POST_MANY: {
                const int32_t count = data.readInt32();
                const sp<ITvManagerClient> client = mClient;
                // Posting from its own thread lets the control call return at once, while the test
                // goes on replacing listeners. The copied client reference keeps the proxy alive
                // independently of this connection.
                std::thread([client, count] {
                    for (int32_t i = 1; i <= count; ++i) client->PostEvent_SignalLock(i, 0, 0);
                    say("posted %d", count);
                }).detach();
                return NO_ERROR;
            }
            case TV_RELEASE_SWITCH: {
                std::lock_guard<std::mutex> lock(mLock);
                ++mReleases;
                mReleased.notify_all();
                return NO_ERROR;
            }
            default: return UNKNOWN_TRANSACTION;
        }
    }

    const int mNumber;
    const sp<ITvManagerClient> mClient;
    std::mutex mLock;
    std::condition_variable mReleased;
    int mReleases = 0;
};

class Entry : public BnTvManagerService {
public:
    sp<ITvManager> connect(const sp<ITvManagerClient>& client) override {
        // The number comes from the list, while the connection holds its own client reference for
        // posting events.
        return ITvManager::asInterface(new Connection(mClients.connected(client), client));
    }

private:
    wire::ClientList<ITvManagerClient> mClients;
};

}  // namespace

int serveTvManager(ProcessLatch* ready) {
    return wire::serveForever("koral.TvManager", new Entry(), ready);
}

int serveTvManagerAfter(ProcessLatch* go, ProcessLatch* ready) {
    // Blocks before the registration, so lookups fail until the test signals.
    go->wait();
    return serveTvManager(ready);
}

}  // namespace koral::test
