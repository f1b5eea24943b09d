/*
 * Carries events in the opposite direction to ITvManager: the service makes the call, and it
 * arrives in the client's process at BnTvManagerClient::onTransact, which unpacks the parcel and
 * invokes the virtual method for that event. Codes and parcel layout are shared by both processes
 * and must change together.
 */
#ifndef TVMANAGER_ITVMANAGERCLIENT_H
#define TVMANAGER_ITVMANAGERCLIENT_H

#include <stdint.h>

#include <binder/IInterface.h>

#include <serviceclient/Stub.h>

namespace android {

// The events the TV manager service posts to one connected client.
class ITvManagerClient : public IInterface {
public:
    DECLARE_META_INTERFACE(TvManagerClient)

    enum {
        // The codes run without a gap from 1 to EVENT_TV_MANAGER_RX_DATA = 17; appending new ones
        // at the end leaves the existing numbers alone.
        NOTIFY_CALLBACK = IBinder::FIRST_CALL_TRANSACTION,
        EVENT_NOTIFY_SCAN,
        EVENT_DTV_READY_POPUP_DIALOG,
        EVENT_SCART_MUTE_OSD_MODE,
        // Unlock precedes lock here (5, 6), but follows it in the EVENT_TV_MANAGER_CHANGE pair (15
        // for lock, 16 for unlock).
        EVENT_SIGNAL_UNLOCK,
        EVENT_SIGNAL_LOCK,
        EVENT_UTILITY,
        EVENT_SCREEN_SAVER_MODE,
        EVENT_POPUP_DIALOG,
        EVENT_4K2K_HDMI_DISABLE_PIP,
        EVENT_4K2K_HDMI_DISABLE_POP,
        EVENT_4K2K_HDMI_DISABLE_DUALVIEW,
        EVENT_4K2K_HDMI_DISABLE_TRAVELINGMODE,
        EVENT_SIGAL_OFL_DET_NOTIFY,
        EVENT_TV_MANAGER_CHANGE_LOCK,
        EVENT_TV_MANAGER_CHANGE_UNLOCK,
        EVENT_TV_MANAGER_RX_DATA,
    };

    virtual void notify(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_DtvReadyPopupDialog(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_ScartMuteOsdMode(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_SignalUnlock(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_SignalLock(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_UnityEvent(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_ScreenSaverMode(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_PopupDialog(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4k2kHDMIDisablePip(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4k2kHDMIDisablePop(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4k2kHDMIDisableDualView(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4k2kHDMIDisableTravelingMode(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    // Two unsigned words instead of the three signed ones of the events above, so it cannot share
    // their unpacking.
    virtual void PostEvent_OFLDetNotify(uint32_t input, uint32_t bStable) = 0;
    virtual void PostEvent_SigalChangeLock(uint8_t win, uint8_t status, int16_t width, int16_t height,
                                           int16_t framerate, bool interlace) = 0;
    // Has the same parameter list as the lock event, so the compiler will not notice if the two
    // are mixed up.
    virtual void PostEvent_SigalChangeUnlock(uint8_t win, uint8_t status, int16_t width, int16_t height,
                                             int16_t framerate, bool interlace) = 0;
};

// The client's side: unmarshals each event and calls the facade.
class BnTvManagerClient : public serviceclient::Stub<ITvManagerClient> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags = 0) override;
};

}  // namespace android

#endif
