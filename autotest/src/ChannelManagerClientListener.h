// The agent's channel manager listener: prints the template event.
#ifndef AUTOTEST_CHANNELMANAGERCLIENTLISTENER_H
#define AUTOTEST_CHANNELMANAGERCLIENTLISTENER_H

#include <channelmanager/ChannelManager.h>
#include <channelmanager/ChannelManagerListener.h>

using android::ChannelManager;
using android::ChannelManagerListener;
using android::sp;

// Receives channel manager events for the agent; initService creates it and registers it with the
// facade. It changes no state that the tests read.
class ChannelManagerClientListener : public ChannelManagerListener {
public:
    explicit ChannelManagerClientListener(const sp<ChannelManager>& channelManager)
        : mChannelManager(channelManager) {}

    void PostEvent_QvServiceDeadth(int32_t /*nEvt*/, int32_t /*ext1*/, int32_t /*ext2*/) override {}
    void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) override;

private:
    // A strong reference, so the facade lives at least as long as this listener.
    sp<ChannelManager> mChannelManager;
};

#endif
