/*
 * Gives a process its client side of the timer service: it finds the service, opens a connection,
 * and passes events on to a listener. connect creates a facade, looks up the shared service entry
 * and stores the resulting connection in the facade, which the request methods then use. The
 * service entry, its death notifier and the lock are shared by all facades, while each has its own
 * connection. Two deaths are handled apart: the facade's binderDied drops its connection and tells
 * the listener, and DeathNotifier clears the shared entry.
 */
#include <timermanager/TimerManager.h>

#include <binder/IPCThreadState.h>

#include <serviceclient/Connection.h>
#include <serviceclient/Events.h>
#include <serviceclient/Lookup.h>

namespace android {

using serviceclient::forwardEvent;

namespace {

// Filled by position: two service names, then the waiting message and the failure message. Both
// lookups below use this one set.
const serviceclient::ServiceNames kNames = {
    "koral.TimerManager",
    "TimerManager",
    "TimerManagerService not published, waiting...\n",
    "Can't get koral.TimerManager service!\n",
};

}  // namespace

// Defined in this order so that at exit the death notifier goes before the
// lock and the entry reference its destructor uses.
Mutex TimerManager::mLock;
// The helpers that look up, forget and unwatch the service all receive this reference together
// with mLock, which guards it.
sp<ITimerManagerService> TimerManager::mTimerManagerService;
sp<TimerManager::DeathNotifier> TimerManager::mDeathNotifier;

TimerManager::TimerManager() {}

// Commands still queued for the service (reference releases among them)
// leave before the listener and the connection are let go.
TimerManager::~TimerManager() { IPCThreadState::self()->flushCommands(); }

const sp<ITimerManagerService>& TimerManager::getTimerManagerService() {
    // The result of the lookup is not used here. The method returns a reference to the shared
    // static, so a later change of the entry shows through it; a caller that needs a steady one
    // copies it into its own sp.
    serviceclient::lookupService(mLock, mTimerManagerService, mDeathNotifier, kNames);
    return mTimerManagerService;
}

sp<TimerManager> TimerManager::connect() {
    // Must exist before the connection is opened, since it is handed to the service side as the
    // client that receives events.
    const sp<TimerManager> facade = new TimerManager();
    const sp<ITimerManagerService> service =
        serviceclient::lookupService(mLock, mTimerManagerService, mDeathNotifier, kNames);
    const sp<ITimerManager> connection = serviceclient::openConnection(service, facade);
    // Without a connection the caller gets null, and the local reference to the unused facade is
    // dropped on return.
    if (connection == nullptr) return nullptr;
    facade->mTimerManager.set(connection);
    return facade;
}

void TimerManager::disconnect() {
    // A strong reference of its own keeps the connection alive through the close, even if
    // binderDied empties mTimerManager meanwhile. A second disconnect finds null and does nothing.
    const sp<ITimerManager> connection = mTimerManager.get();
    if (connection == nullptr) return;
    serviceclient::closeConnection(connection, wp<IBinder::DeathRecipient>(this));
    // From here on requests on this facade get their defaults; connect makes a new facade and does
    // not revive this one.
    mTimerManager.clear();
}

status_t TimerManager::setListener(const sp<TimerManagerListener>& listener) {
    // Takes the same lock that forwardEvent is given, so that replacing the listener and reading
    // it for an event do not overlap.
    return serviceclient::storeListener(mLock, mListener, listener);
}

// The lost connection is released only after the listener was told.
void TimerManager::binderDied(const wp<IBinder>& /*who*/) {
    // The swap empties the holder before the listener runs, so a request made from inside the
    // callback already gets its default and does not go to the dead service.
    const sp<ITimerManager> lost = mTimerManager.exchange(nullptr);
    PostEvent_QvServiceDeadth(0, 0, 0);
}

void TimerManager::DeathNotifier::binderDied(const wp<IBinder>& /*who*/) {
    // Touches the shared entry only; the facades learn of the loss through their own binderDied.
    serviceclient::forgetService(mLock, mTimerManagerService);
}

TimerManager::DeathNotifier::~DeathNotifier() { serviceclient::unwatchService(mLock, mTimerManagerService, this); }

void TimerManager::notify(int32_t msgType, int32_t ext1, int32_t ext2) {
    // This and the event methods below pass their three values on unchanged and differ only in the
    // listener method they name.
    forwardEvent(mLock, mListener, &TimerManagerListener::notify, msgType, ext1, ext2);
}
void TimerManager::PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &TimerManagerListener::PostEvent_Template, nEvt, ext1, ext2);
}
void TimerManager::PostEvent_DestroyCountDown(int32_t nEvt, int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &TimerManagerListener::PostEvent_DestroyCountDown, nEvt, ext1, ext2);
}
void TimerManager::PostEvent_OneSecondBeat(int32_t nEvt, int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &TimerManagerListener::PostEvent_OneSecondBeat, nEvt, ext1, ext2);
}
void TimerManager::PostEvent_LastMinuteWarn(int32_t nEvt, int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &TimerManagerListener::PostEvent_LastMinuteWarn, nEvt, ext1, ext2);
}
void TimerManager::PostEvent_UpdateLastMinute(int32_t nEvt, int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &TimerManagerListener::PostEvent_UpdateLastMinute, nEvt, ext1, ext2);
}
void TimerManager::PostEvent_SignalLock(int32_t nEvt, int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &TimerManagerListener::PostEvent_SignalLock, nEvt, ext1, ext2);
}
void TimerManager::PostEvent_EpgTimeUp(int32_t nEvt, int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &TimerManagerListener::PostEvent_EpgTimeUp, nEvt, ext1, ext2);
}
void TimerManager::PostEvent_EpgTimerCountDown(int32_t nEvt, int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &TimerManagerListener::PostEvent_EpgTimerCountDown, nEvt, ext1, ext2);
}
void TimerManager::PostEvent_EpgTimerRecordStart(int32_t nEvt, int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &TimerManagerListener::PostEvent_EpgTimerRecordStart, nEvt, ext1, ext2);
}
void TimerManager::PostEvent_PvrNotifyRecordStop(int32_t nEvt, int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &TimerManagerListener::PostEvent_PvrNotifyRecordStop, nEvt, ext1, ext2);
}
void TimerManager::PostEvent_OadTimeScan(int32_t nEvt, int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &TimerManagerListener::PostEvent_OadTimeScan, nEvt, ext1, ext2);
}
void TimerManager::PostEvent_Power(int32_t nEvt, int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &TimerManagerListener::PostEvent_Power, nEvt, ext1, ext2);
}
void TimerManager::PostEvent_SystemClkChg(int32_t nEvt, int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &TimerManagerListener::PostEvent_SystemClkChg, nEvt, ext1, ext2);
}
void TimerManager::PostEvent_QvServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2) {
    // Reached from binderDied with three zeros, so the listener should read nothing from the
    // values; the call itself is the message.
    forwardEvent(mLock, mListener, &TimerManagerListener::PostEvent_QvServiceDeadth, nEvt, ext1, ext2);
}

}  // namespace android
