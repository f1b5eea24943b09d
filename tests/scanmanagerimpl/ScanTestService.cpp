/*
 * Serves a fake scan manager over binder. A client connects through the registered entry object
 * and gets a connection of its own, which logs each transaction and then lets the library's stub
 * dispatch it to fixed answers. The entry also takes a control code that posts an event back to
 * one client, found by the number its connection was given.
 */
#include "ScanTestService.h"

#include <scanmanagerimpl/IScanManagerImplService.h>
#include <wire/ServiceProcessTest.h>

#include "FakeScanManagerImpl.h"

using namespace android;
using wire::say;

namespace koral::test {
namespace {

// One client's connection: the library's stub over the fake service, with
// the answers the facade tests use.
class Connection : public FakeScanManagerImpl {
public:
    explicit Connection(int number) : mNumber(number) {}

    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) override {
        // Logged before the dispatch, so the line is there even for a code the stub turns down.
        say("conn %d code %u", mNumber, code);
        return BnScanManagerImpl::onTransact(code, data, reply, flags);
    }

    bool isScanning() override { return true; }
    status_t _getRegionInfo(const Parcel& request, Parcel* reply) override {
        say("conn %d region info %d", mNumber, request.readInt32());
        reply->writeInt32(kPassThroughWord);
        return kRegionInfoStatus;
    }
    bool setDvbsScanParam(const Parcel& request, Parcel* reply) override {
        say("conn %d dvbs %d", mNumber, request.readInt32());
        reply->writeInt32(kPassThroughWord);
        return true;
    }

private:
    const int mNumber;
};

class Entry : public BnScanManagerImplService {
public:
    sp<IScanManagerImpl> connect(const sp<IScanManagerImplClient>& client) override {
        return new Connection(mClients.connected(client));
    }

    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) override {
        // The control code is taken out before the stub sees it; its parcel is four bare words, so
        // they are read from the start and in the order n, a, b, c.
        if (code != SCAN_POST_TEMPLATE) return BnScanManagerImplService::onTransact(code, data, reply, flags);
        const int32_t n = data.readInt32();
        const int32_t a = data.readInt32(), b = data.readInt32(), c = data.readInt32();
        const sp<IScanManagerImplClient> client = mClients.at(n);
        if (client == nullptr) return BAD_VALUE;
        client->PostEvent_Template(a, b, c);
        return NO_ERROR;
    }

private:
    wire::ClientList<IScanManagerImplClient> mClients;
};

}  // namespace

int serveScanManager(ProcessLatch* ready) {
    return wire::serveForever("koral.ScanManagerImpl", new Entry(), ready);
}

}  // namespace koral::test
