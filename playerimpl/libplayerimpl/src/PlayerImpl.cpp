/*
 * Client side of the player service: it opens a connection and passes the events that come back to
 * a listener. connect() looks up the shared entry service, then opens a connection with the new
 * facade as its callback object, and disconnect() closes it again. Incoming events arrive as calls
 * to the PostEvent_ methods, which hand them to the current listener through forwardEvent(). Two
 * kinds of death are handled apart: the facade reports the loss of its own connection to its
 * listener, while the static DeathNotifier looks after the cached entry service. The entry service
 * and the lock are shared by all facades in the process.
 */
#include <playerimpl/PlayerImpl.h>

#include <binder/IPCThreadState.h>

#include <serviceclient/Connection.h>
#include <serviceclient/Events.h>
#include <serviceclient/Lookup.h>

namespace android {

using serviceclient::forwardEvent;

namespace {

// Texts for lookupService(). The initialiser is positional, so the order of the strings has to
// follow the fields of ServiceNames; swapping two of them would still compile.
const serviceclient::ServiceNames kNames = {
    "koral.PlayerImpl",
    "PlayerImpl",
    "PlayerImplService not published, waiting...\n",
    "Can't get koral.PlayerImpl service!\n",
};

}  // namespace

// Defined in this order so that at exit the death notifier goes before the
// lock and the entry reference its destructor uses.
Mutex PlayerImpl::mLock;
// One cached reference for the whole process, so a second connect() can use what an earlier lookup
// stored. It is passed to the helpers together with mLock, which guards it.
sp<IPlayerImplService> PlayerImpl::mPlayerImplService;
// Static like the service reference it watches over. It therefore outlives a single facade and is
// not tied to the one that happened to do the first lookup.
sp<PlayerImpl::DeathNotifier> PlayerImpl::mDeathNotifier;

// Makes no connection. A facade gets one in connect(), where the object can first be put under a
// strong reference.
PlayerImpl::PlayerImpl() {}

// Pushes binder commands queued by this thread, such as released references, to the driver now.
// Otherwise they would wait until the thread next talks to the driver, which may be much later.
PlayerImpl::~PlayerImpl() { IPCThreadState::self()->flushCommands(); }

const sp<IPlayerImplService>& PlayerImpl::getPlayerImplService() {
    // Uses the same lock, cache, notifier and texts as connect(), so both share one cached entry
    // service.
    serviceclient::lookupService(mLock, mPlayerImplService, mDeathNotifier, kNames);
    return mPlayerImplService;
}

sp<PlayerImpl> PlayerImpl::connect() {
    // The facade has to exist before the connection is opened, because it is itself the callback
    // object given to the service. Putting it straight into a strong reference keeps it alive
    // while other code takes and drops references to it.
    const sp<PlayerImpl> facade = new PlayerImpl();
    // Kept in a local strong reference, so the rest of connect() does not read the shared static
    // again, which may change if the service dies in between.
    const sp<IPlayerImplService> service =
            serviceclient::lookupService(mLock, mPlayerImplService, mDeathNotifier, kNames);
    facade->mPlayerImpl.set(serviceclient::openConnection(service, facade));
    // Failure is judged by whether a connection was stored. On null the caller gets null, and the
    // local reference to the unused facade is dropped on return.
    if (facade->mPlayerImpl.get() == nullptr) return nullptr;
    return facade;
}

void PlayerImpl::disconnect() {
    // The local strong reference keeps the connection object alive to the end of this method, also
    // after the member has been cleared.
    const sp<IPlayerImpl> connection = mPlayerImpl.get();
    // Makes the call harmless on a facade that was disconnected before or whose connection was
    // already taken away by binderDied().
    if (connection == nullptr) return;
    // The facade names itself as the death recipient, since it is its own binderDied() that
    // reports the loss of this connection. It is passed as a weak reference, the form binder uses
    // for recipients.
    serviceclient::closeConnection(connection, wp<IBinder::DeathRecipient>(this));
    mPlayerImpl.clear();
}

status_t PlayerImpl::setListener(const sp<PlayerImplListener>& listener) {
    // mLock is static while mListener belongs to this facade, so setting a listener here can
    // briefly wait for another facade that holds the lock. The events below read mListener under
    // the same lock object.
    return serviceclient::storeListener(mLock, mListener, listener);
}

// Only the call that actually cleared the connection tells the listener, so
// a death that races with disconnect is reported at most once. The cleared
// reference is dropped after the listener was told.
void PlayerImpl::binderDied(const wp<IBinder>& /*who*/) {
    // Takes the old value and stores null in one call. If disconnect() has already cleared the
    // connection, lost is null and the listener hears nothing; if this call comes first, lost
    // holds the connection and a later disconnect() returns at its null test.
    const sp<IPlayerImpl> lost = mPlayerImpl.exchange(nullptr);
    if (lost != nullptr) PostEvent_QvServiceDeadth(0, 0);
}

void PlayerImpl::DeathNotifier::binderDied(const wp<IBinder>& /*who*/) {
    // Concerns the cached entry service and not a facade's connection, so no listener is told from
    // here. Listeners hear of a loss through PlayerImpl::binderDied().
    serviceclient::forgetService(mLock, mPlayerImplService);
}

// Passes a plain this, because an object in its destructor must not be wrapped in a new strong
// reference: dropping that reference would delete it a second time.
PlayerImpl::DeathNotifier::~DeathNotifier() { serviceclient::unwatchService(mLock, mPlayerImplService, this); }

// Pattern for the methods that follow: lock, listener, the listener method of the same name, then
// the arguments unchanged. For a remote service these calls come in on a binder thread, so a
// listener should not expect the thread that called connect().
void PlayerImpl::notify(int32_t nEvt, int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::notify, nEvt, ext1, ext2);
}
void PlayerImpl::PostEvent_ChannelNameReady(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_ChannelNameReady, ext1, ext2);
}
// For an event from another process ext1 is the address of a record on the stack of onRecord(). A
// listener that wants to handle it later has to copy the record, not keep the address.
void PlayerImpl::PostEvent_AtvAutoTuning(intptr_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_AtvAutoTuning, ext1, ext2);
}
void PlayerImpl::PostEvent_ManualTuning(intptr_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_ManualTuning, ext1, ext2);
}
// The address leads to a stDtvEventScan here, while the two tuning events above use
// stAtvEventScan. The listener has to cast to the matching type, as ext1 itself does not show it.
void PlayerImpl::PostEvent_DtvAutoTuning(intptr_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_DtvAutoTuning, ext1, ext2);
}
void PlayerImpl::PostEvent_ProgramInfoReady(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_ProgramInfoReady, ext1, ext2);
}
void PlayerImpl::PostEvent_SignalLock(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_SignalLock, ext1, ext2);
}
void PlayerImpl::PostEvent_SignalUnlock(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_SignalUnlock, ext1, ext2);
}
void PlayerImpl::PostEvent_PopupDialog(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_PopupDialog, ext1, ext2);
}
void PlayerImpl::PostEvent_ScreenSaverMode(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_ScreenSaverMode, ext1, ext2);
}
void PlayerImpl::PostEvent_CiLoadCredentialFail(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_CiLoadCredentialFail, ext1, ext2);
}
void PlayerImpl::PostEvent_EpgTimerSimulcast(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_EpgTimerSimulcast, ext1, ext2);
}
void PlayerImpl::PostEvent_HbbtvStatusMode(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_HbbtvStatusMode, ext1, ext2);
}
void PlayerImpl::PostEvent_Mheg5StatusMode(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_Mheg5StatusMode, ext1, ext2);
}
void PlayerImpl::PostEvent_Mheg5ReturnKey(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_Mheg5ReturnKey, ext1, ext2);
}
void PlayerImpl::PostEvent_OadHandler(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_OadHandler, ext1, ext2);
}
void PlayerImpl::PostEvent_OadDownload(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_OadDownload, ext1, ext2);
}
// Despite the intptr_t, ext1 holds the number itself when the event came through onValue(), so a
// time sent as 90 reaches the listener as 90. The same goes for the other events dispatched that
// way, such as the record time and size.
void PlayerImpl::PostEvent_PvrPlaybackTime(intptr_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_PvrPlaybackTime, ext1, ext2);
}
void PlayerImpl::PostEvent_PvrPlaybackSpeedChange(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_PvrPlaybackSpeedChange, ext1, ext2);
}
void PlayerImpl::PostEvent_PvrRecordTime(intptr_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_PvrRecordTime, ext1, ext2);
}
void PlayerImpl::PostEvent_PvrRecordSize(intptr_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_PvrRecordSize, ext1, ext2);
}
void PlayerImpl::PostEvent_PvrRecordStop(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_PvrRecordStop, ext1, ext2);
}
void PlayerImpl::PostEvent_PvrPlaybackStop(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_PvrPlaybackStop, ext1, ext2);
}
void PlayerImpl::PostEvent_PvrPlaybackBegin(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_PvrPlaybackBegin, ext1, ext2);
}
void PlayerImpl::PostEvent_PvrTimeshiftBefore(intptr_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_PvrTimeshiftBefore, ext1, ext2);
}
void PlayerImpl::PostEvent_PvrTimeshiftAfter(intptr_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_PvrTimeshiftAfter, ext1, ext2);
}
void PlayerImpl::PostEvent_OverRun(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_OverRun, ext1, ext2);
}
void PlayerImpl::PostEvent_UsbRemoved(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_UsbRemoved, ext1, ext2);
}
void PlayerImpl::PostEvent_CiPlusProtection(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_CiPlusProtection, ext1, ext2);
}
void PlayerImpl::PostEvent_ParentalControl(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_ParentalControl, ext1, ext2);
}
void PlayerImpl::PostEvent_AlwaysTimeshiftProgramReady(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_AlwaysTimeshiftProgramReady, ext1, ext2);
}
void PlayerImpl::PostEvent_AlwaysTimeShiftProgramNotReady(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_AlwaysTimeShiftProgramNotReady, ext1, ext2);
}
// Also a plain number in ext1, as it is dispatched through onValue().
void PlayerImpl::PostEvent_PvrCiPlusRetentionLimit(intptr_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_PvrCiPlusRetentionLimit, ext1, ext2);
}
void PlayerImpl::PostEvent_AutoUpdateScan(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_AutoUpdateScan, ext1, ext2);
}
void PlayerImpl::PostEvent_TsChange(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_TsChange, ext1, ext2);
}
void PlayerImpl::PostEvent_PopupScanDialogLossSignal(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_PopupScanDialogLossSignal, ext1, ext2);
}
void PlayerImpl::PostEvent_PopupScanDialogNewMultiplex(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_PopupScanDialogNewMultiplex, ext1, ext2);
}
void PlayerImpl::PostEvent_PopupScanDialogFreqChange(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_PopupScanDialogFreqChange, ext1, ext2);
}
void PlayerImpl::PostEvent_RctPresence(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_RctPresence, ext1, ext2);
}
void PlayerImpl::PostEvent_ChangeTtxStatus(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_ChangeTtxStatus, ext1, ext2);
}
void PlayerImpl::PostEvent_PriComponentMissing(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_PriComponentMissing, ext1, ext2);
}
void PlayerImpl::PostEvent_AudioModeChange(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_AudioModeChange, ext1, ext2);
}
void PlayerImpl::PostEvent_Mheg5EventHandler(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_Mheg5EventHandler, ext1, ext2);
}
void PlayerImpl::PostEvent_OadTimeOut(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_OadTimeOut, ext1, ext2);
}
void PlayerImpl::PostEvent_GingaStatusMode(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_GingaStatusMode, ext1, ext2);
}
// Back to an address: ext1 points to a stHbbtvEventInfo that lasts only until the listener
// returns.
void PlayerImpl::PostEvent_HbbtvEvent(intptr_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_HbbtvEvent, ext1, ext2);
}
void PlayerImpl::PostEvent_EpgUpdateList(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_EpgUpdateList, ext1, ext2);
}
// Raised in this process by binderDied(), with 0 for both arguments. The proxy does not send it
// and the dispatch has no case for it, since a service that has died could not announce it.
void PlayerImpl::PostEvent_QvServiceDeadth(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_QvServiceDeadth, ext1, ext2);
}
void PlayerImpl::PostEvent_4k2kHDMIDisablePip(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_4k2kHDMIDisablePip, ext1, ext2);
}
void PlayerImpl::PostEvent_4k2kHDMIDisablePop(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_4k2kHDMIDisablePop, ext1, ext2);
}
void PlayerImpl::PostEvent_4k2kHDMIDisableDualView(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_4k2kHDMIDisableDualView, ext1, ext2);
}
void PlayerImpl::PostEvent_4k2kHDMIDisableTravelingMode(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_4k2kHDMIDisableTravelingMode, ext1, ext2);
}
void PlayerImpl::PostEvent_OPRefreshQuery(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_OPRefreshQuery, ext1, ext2);
}
void PlayerImpl::PostEvent_OPServiceList(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_OPServiceList, ext1, ext2);
}
void PlayerImpl::PostEvent_ExitOPServiceList(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_ExitOPServiceList, ext1, ext2);
}
// The method name appears in the proxy, the dispatch and the listener as well, so renaming it
// means changing all of them at once.
void PlayerImpl::PostEvent_Emerency_Alert(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_Emerency_Alert, ext1, ext2);
}
void PlayerImpl::PostEvent_DtvChannelInfoUpdate(int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_DtvChannelInfoUpdate, ext1, ext2);
}
// The sizes and the frame rate are signed 16-bit values, so the largest that can be reported is
// 32767. The arguments reach the listener in this order with no conversion here.
void PlayerImpl::PostEvent_SigalChangeLock(uint8_t win, uint8_t status, int16_t width, int16_t height,
                                           int16_t framerate, bool interlace) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_SigalChangeLock, win, status, width, height,
                 framerate, interlace);
}
void PlayerImpl::PostEvent_SigalChangeUnlock(uint8_t win, uint8_t status, int16_t width, int16_t height,
                                             int16_t framerate, bool interlace) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_SigalChangeUnlock, win, status, width,
                 height, framerate, interlace);
}
void PlayerImpl::PostEvent_3DFormatChange(uint32_t u32Mode) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_3DFormatChange, u32Mode);
}
// freq has 32 bits while the two standards have 16, so the order of the arguments matters for
// their range as well as for their meaning.
void PlayerImpl::PostEvent_ATVScanStatusNotify(uint8_t status, uint32_t freq, uint16_t video_std,
                                               uint16_t audio_std) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_ATVScanStatusNotify, status, freq, video_std,
                 audio_std);
}
void PlayerImpl::PostEvent_PlayerNotify(int32_t wParam, int32_t lParam) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_PlayerNotify, wParam, lParam);
}
// Last of the forwarders. A further event needs a method here, one in the listener, one in the
// proxy and a case in the dispatch.
void PlayerImpl::PostEvent_4K2K_PlayType(uint8_t type) {
    forwardEvent(mLock, mListener, &PlayerImplListener::PostEvent_4K2K_PlayType, type);
}

}  // namespace android
