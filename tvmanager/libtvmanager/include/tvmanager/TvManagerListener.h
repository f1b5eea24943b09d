/*
 * Delivers TV manager events to the application: a concrete subclass implements each callback,
 * since all of them are pure virtual, and being a RefBase it can be held by strong pointers. Most
 * callbacks share one shape, an event number and two integers; the last three carry separately
 * typed values instead.
 */
#ifndef TVMANAGER_TVMANAGERLISTENER_H
#define TVMANAGER_TVMANAGERLISTENER_H

#include <stdint.h>

#include <utils/RefBase.h>

namespace android {

// The application's receiver of TV manager events; it runs on a binder thread.
class TvManagerListener : virtual public RefBase {
public:
    virtual void notify(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_DtvReadyPopupDialog(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_ScartMuteOsdMode(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_SignalUnlock(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_SignalLock(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_UnityEvent(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_ScreenSaverMode(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_PopupDialog(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    // Raised by the facade itself when its connection dies.
    virtual void PostEvent_QvServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4k2kHDMIDisablePip(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4k2kHDMIDisablePop(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4k2kHDMIDisableDualView(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4k2kHDMIDisableTravelingMode(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    // bStable is a uint32_t although its prefix suggests a bool, so an override has to declare
    // uint32_t or it will not replace this function.
    virtual void PostEvent_OFLDetNotify(uint32_t input, uint32_t bStable) = 0;
    virtual void PostEvent_SigalChangeLock(uint8_t win, uint8_t status, int16_t width, int16_t height,
                                           int16_t framerate, bool interlace) = 0;
    virtual void PostEvent_SigalChangeUnlock(uint8_t win, uint8_t status, int16_t width, int16_t height,
                                             int16_t framerate, bool interlace) = 0;
    // Virtual, so that dropping the last strong reference held as a TvManagerListener also runs
    // the subclass's destructor.
    virtual ~TvManagerListener() {}
};

}  // namespace android

#endif
