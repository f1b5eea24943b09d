#ifndef SCANMANAGERIMPL_SCANMANAGERIMPLLISTENER_H
#define SCANMANAGERIMPL_SCANMANAGERIMPLLISTENER_H

#include <stdint.h>

#include <utils/RefBase.h>

namespace android {

// The application's receiver of scan manager events; it runs on a binder
// thread.
class ScanManagerImplListener : virtual public RefBase {
public:
    virtual void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    // Raised by the facade itself when its connection dies, always with (0, 0,
    // 0).
    virtual void PostEvent_QvServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual ~ScanManagerImplListener() {}
};

}  // namespace android

#endif
