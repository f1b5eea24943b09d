// Every forwarding operation of the facade drives the wire table: a facade
// connected to a recording service must send exactly the case's request
// under the case's code and read the reply back as the proxy does, so an
// operation forwarded to the wrong request or with its arguments swapped
// fails its case.
#include <gtest/gtest.h>

#include <binder/IServiceManager.h>
#include <binder/ProcessState.h>
#include <timermanager/TimerManager.h>

#include "BinderWorld.h"
#include "TimerCases.h"

using namespace android;
using namespace timercases;

namespace {

// Served in this process: hands each new facade the recorder of the case.
class RecordingEntry : public BnTimerManagerService {
public:
    sp<ITimerManager> connect(const sp<ITimerManagerClient>& client) override {
        lastClient = client;
        return ITimerManager::asInterface(next);
    }
    sp<IBinder> next;
    sp<ITimerManagerClient> lastClient;
};

TEST(TimerManagerForwarding, EveryFacadeRequestSendsItsTableCase) {
    koral::test::BinderWorld world;
    ProcessState::self()->startThreadPool();
    const sp<RecordingEntry> entry = new RecordingEntry();
    ASSERT_EQ(defaultServiceManager()->addService(String16("koral.TimerManager"), entry), NO_ERROR);
    for (const WireCase& c : cases()) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        const sp<wire::Recorder> recorder = new wire::Recorder(String16("koral.ITimerManager"));
        recorder->answer(c.reply);
        entry->next = recorder;
        const sp<TimerManager> facade = TimerManager::connect();
        ASSERT_NE(facade, nullptr);
        EXPECT_EQ(IInterface::asBinder(entry->lastClient), IInterface::asBinder(facade));
        c.call.onFacade(*facade);
        EXPECT_EQ(recorder->transactions, 1);
        EXPECT_EQ(recorder->lastCode, c.code);
        EXPECT_TRUE(recorder->tokenMatched);
        EXPECT_EQ(recorder->request, wire::bytesOf(c.request));
    }
}

}  // namespace
