// What the channel manager facade's process tests add to the shared
// fixture: the test service, a listener that a test can wait on, a facade
// connected with a listener of its own, and the control that has the
// service post an event.
#ifndef TESTS_CHANNELMANAGER_CHANNELPROCESSFIXTURE_H
#define TESTS_CHANNELMANAGER_CHANNELPROCESSFIXTURE_H

#include <channelmanager/ChannelManager.h>
#include <wire/ServiceProcessTest.h>

#include "ChannelTestService.h"

namespace koral::test {

using wire::logLine;
using wire::occurrences;

enum Slot { kDeathSlot, kTemplateSlot };

class TestListener : public android::ChannelManagerListener, public wire::EventLog {
public:
    void PostEvent_QvServiceDeadth(int32_t a, int32_t b, int32_t c) override { record(kDeathSlot, a, b, c); }
    void PostEvent_Template(int32_t a, int32_t b, int32_t c) override { record(kTemplateSlot, a, b, c); }
};

class ChannelProcessTest : public wire::ServiceProcessTest<serveChannelManager> {
protected:
    // A connected facade with a listener of its own.
    struct Client {
        android::sp<android::ChannelManager> facade;
        android::sp<TestListener> listener;
    };
    static Client connectClient() {
        Client client{android::ChannelManager::connect(), new TestListener()};
        if (client.facade != nullptr) client.facade->setListener(client.listener);
        return client;
    }

    // Has the service post PostEvent_Template(a, b, c) on connection n.
    static android::status_t post(int32_t n, int32_t a, int32_t b, int32_t c) {
        return wire::control(android::ChannelManager::getChannelManagerService(), CM_POST_TEMPLATE, {n, a, b, c});
    }
};

}  // namespace koral::test

#endif
