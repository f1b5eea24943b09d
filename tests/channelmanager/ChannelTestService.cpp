#include "ChannelTestService.h"

#include <stdarg.h>
#include <stdio.h>

#include <mutex>
#include <vector>

#include <binder/IPCThreadState.h>
#include <binder/IServiceManager.h>
#include <binder/ProcessState.h>
#include <channelmanager/IChannelManagerService.h>

using namespace android;

namespace koral::test {
namespace {

void say(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    flockfile(stdout);
    fputs("svc: ", stdout);
    vfprintf(stdout, fmt, ap);
    fputc('\n', stdout);
    fflush(stdout);
    funlockfile(stdout);
    va_end(ap);
}

// One client's connection: it checks the token against the interface name,
// answers the two counts, and 1 for any other request with a result.
class Connection : public BBinder {
public:
    explicit Connection(int number) : mNumber(number) {}

protected:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t /*flags*/) override {
        if (!data.enforceInterface(String16("koral.IChannelManager"))) return PERMISSION_DENIED;
        say("conn %d code %u", mNumber, code);
        switch (code) {
            case IChannelManager::DISCONNECT: return NO_ERROR;
            case IChannelManager::CHANNELMANAGER_GetProgramCount: reply->writeInt32(kTestProgramCount); return NO_ERROR;
            case IChannelManager::CHANNELMANAGER_GetNvodSrvCount: reply->writeInt32(kTestNvodCount); return NO_ERROR;
            default: reply->writeInt32(1); return NO_ERROR;
        }
    }

private:
    const int mNumber;
};

class Entry : public BnChannelManagerService {
public:
    sp<IChannelManager> connect(const sp<IChannelManagerClient>& channelManagerClient) override {
        std::lock_guard<std::mutex> lock(mLock);
        mClients.push_back(channelManagerClient);
        const int number = int(mClients.size());
        say("connect %d", number);
        return IChannelManager::asInterface(new Connection(number));
    }

    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) override {
        if (code != CM_POST_TEMPLATE) return BnChannelManagerService::onTransact(code, data, reply, flags);
        const int32_t number = data.readInt32();
        const int32_t a = data.readInt32(), b = data.readInt32(), c = data.readInt32();
        const sp<IChannelManagerClient> client = clientOf(number);
        if (client == nullptr) return BAD_VALUE;
        client->PostEvent_Template(a, b, c);
        return NO_ERROR;
    }

private:
    sp<IChannelManagerClient> clientOf(int32_t number) {
        std::lock_guard<std::mutex> lock(mLock);
        if (number < 1 || size_t(number) > mClients.size()) return nullptr;
        return mClients[number - 1];
    }

    std::mutex mLock;
    std::vector<sp<IChannelManagerClient>> mClients;
};

}  // namespace

int serveChannelManager(ProcessLatch* ready) {
    const sp<ProcessState> proc = ProcessState::self();
    const status_t err = defaultServiceManager()->addService(String16("koral.channelManager"), new Entry());
    if (ready != nullptr) ready->signal(err == NO_ERROR ? 'r' : 'x');
    if (err != NO_ERROR) return 1;
    proc->startThreadPool();
    IPCThreadState::self()->joinThreadPool();
    return 0;
}

}  // namespace koral::test
