#ifndef CHANNELMANAGER_CHANNELMANAGERLISTENER_H
#define CHANNELMANAGER_CHANNELMANAGERLISTENER_H

#include <stdint.h>

#include <utils/RefBase.h>

namespace android {

// The application's receiver of channel manager events; it runs on a binder thread.
class ChannelManagerListener : virtual public RefBase {
public:
    // Raised by the facade itself, with zeros, when its connection dies.
    virtual void PostEvent_QvServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual ~ChannelManagerListener() {}
};

}  // namespace android

#endif
