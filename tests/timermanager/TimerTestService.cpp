#include "TimerTestService.h"

#include <stdio.h>

#include <mutex>
#include <vector>

#include <binder/IPCThreadState.h>
#include <binder/IServiceManager.h>
#include <binder/ProcessState.h>
#include <timermanager/ITimerManagerService.h>

#include "ClientCases.h"

using namespace android;

namespace koral::test {
namespace {

// One line per report: stdio locks the stream for each printf, and the
// line leaves at once because a test is waiting for it.
template <typename... A>
void report(const char* format, A... args) {
    printf(format, args...);
    fflush(stdout);
}

// One client's connection: reports each request and answers it with its number.
class Connection : public BBinder {
public:
    explicit Connection(int number) : mNumber(number) {}

    const String16& getInterfaceDescriptor() const override { return ITimerManager::descriptor; }

protected:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t /*flags*/) override {
        if (!data.enforceInterface(String16("koral.ITimerManager"))) return PERMISSION_DENIED;
        report("svc: conn %d code %u\n", mNumber, code);
        if (code != ITimerManager::DISCONNECT) reply->writeInt32(mNumber);
        return NO_ERROR;
    }

private:
    const int mNumber;
};

class Entry : public BnTimerManagerService {
public:
    sp<ITimerManager> connect(const sp<ITimerManagerClient>& client) override {
        std::lock_guard<std::mutex> guard(mLock);
        mClients.push_back(client);
        report("svc: connect %zu\n", mClients.size());
        return ITimerManager::asInterface(new Connection(int(mClients.size())));
    }

    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) override {
        if (code < TIMER_POST_CASE) return BnTimerManagerService::onTransact(code, data, reply, flags);
        const sp<ITimerManagerClient> client = clientOf(data.readInt32());
        const int32_t value = data.readInt32();
        if (client == nullptr) return BAD_VALUE;
        switch (code) {
            case TIMER_POST_CASE: return postCase(client, value);
            case TIMER_POST_RAW: return postRaw(client, uint32_t(value));
            default: return UNKNOWN_TRANSACTION;
        }
    }

private:
    sp<ITimerManagerClient> clientOf(int32_t number) {
        std::lock_guard<std::mutex> guard(mLock);
        if (number < 1 || size_t(number) > mClients.size()) return nullptr;
        return mClients[number - 1];
    }

    static status_t postCase(const sp<ITimerManagerClient>& client, int32_t index) {
        if (index < 0 || size_t(index) >= timercases::clientCases().size()) return BAD_VALUE;
        timercases::clientCases()[index].send(*client);
        return NO_ERROR;
    }

    static status_t postRaw(const sp<ITimerManagerClient>& client, uint32_t code) {
        Parcel event, none;
        event.writeInterfaceToken(String16("koral.ITimerManagerClient"));
        for (const int32_t word : {1, 2, 3}) event.writeInt32(word);
        return IInterface::asBinder(client)->transact(code, event, &none);
    }

    std::mutex mLock;
    std::vector<sp<ITimerManagerClient>> mClients;
};

}  // namespace

int serveTimerManager(ProcessLatch* ready) {
    const bool registered =
        defaultServiceManager()->addService(String16("koral.TimerManager"), new Entry()) == NO_ERROR;
    ready->signal(registered ? 'r' : 'x');
    if (!registered) return 1;
    ProcessState::self()->startThreadPool();
    IPCThreadState::self()->joinThreadPool();
    return 0;
}

}  // namespace koral::test
