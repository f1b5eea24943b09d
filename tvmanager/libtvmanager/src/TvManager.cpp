/*
 * Keeps one class-wide connection to the TV service and passes events from it to a listener.
 * connect looks up the service, opens a connection with a new facade as its callback and stores it
 * in mTvManager; getITvManager does so on demand and keeps the facade in mCurrentTvManager. Deaths
 * are handled on two paths: DeathNotifier forgets the cached service, while the facade's
 * binderDied drops the connection and tells the listener.
 */
#include <tvmanager/TvManager.h>

#include <android/log.h>
#include <binder/IPCThreadState.h>

#include <serviceclient/Connection.h>
#include <serviceclient/Events.h>
#include <serviceclient/Forward.h>
#include <serviceclient/Lookup.h>

namespace android {

using serviceclient::forwardEvent;
using serviceclient::perform;
using serviceclient::request;

namespace {

// Filled by position, so the strings must stay in the order in which ServiceNames declares its
// fields.
const serviceclient::ServiceNames kNames = {
    "koral.TvManager",
    "TvManager",
    "TvManagerService not published, waiting...\n",
    "Can't get koral.TvManager service!\n",
};

}  // namespace

// Defined in this order so that at exit the death notifier goes before the
// lock and the entry reference its destructor uses.
Mutex TvManager::mLock;
sp<ITvManagerService> TvManager::mTvManagerService;
sp<TvManager::DeathNotifier> TvManager::mDeathNotifier;
// Shared by the facades: a later connect replaces the connection that earlier facades use too.
serviceclient::SharedRef<ITvManager> TvManager::mTvManager;
// Set by getITvManager. A facade from a direct connect call goes to sample and to the caller, not
// here.
serviceclient::SharedRef<TvManager> TvManager::mCurrentTvManager;

// The facade made by the last connect.
static serviceclient::SharedRef<TvManager> sample;
// Input-source switches of one process never overlap.
static Mutex mSwitchSourceLock;

static sp<ITvManagerService> lookup(Mutex& lock, sp<ITvManagerService>& cache,
                                    sp<TvManager::DeathNotifier>& notifier) {
    return serviceclient::lookupService(lock, cache, notifier, kNames);
}

TvManager::TvManager() {}

// Binder queues reference releases per thread until its next transaction; flushing sends them to
// the driver now, so the remote side isn't held longer by an idle thread.
TvManager::~TvManager() { IPCThreadState::self()->flushCommands(); }

// The lookup runs for its effect on the cache. The result refers to the static itself, so it
// follows later changes instead of being a snapshot.
const sp<ITvManagerService>& TvManager::getTvManagerService() {
    lookup(mLock, mTvManagerService, mDeathNotifier);
    return mTvManagerService;
}

// Returns null on failure and leaves sample empty. A failed lookup keeps the former mTvManager,
// whereas a failed open stores null over it.
sp<TvManager> TvManager::connect() {
    const sp<TvManager> facade = new TvManager();
    sample.set(facade);
    const sp<ITvManagerService> service = lookup(mLock, mTvManagerService, mDeathNotifier);
    if (service == nullptr) {
        sample.clear();
        return nullptr;
    }
    const sp<ITvManager> connection = serviceclient::openConnection(service, facade);
    mTvManager.set(connection);
    if (connection == nullptr) {
        sample.clear();
        return nullptr;
    }
    // A death notice that came before the connection was stored found nothing to clear.
    if (!IInterface::asBinder(connection)->isBinderAlive()) {
        // Clears the slot just when it still holds this connection, so one stored meanwhile by
        // another thread survives.
        mTvManager.clearIf([&](const sp<ITvManager>& c) { return c == connection; });
        sample.clear();
        return nullptr;
    }
    return facade;
}

// Works on the class-wide connection, not on one tied to this object, and closes it with the
// latest facade. The local reference keeps the connection alive during the close even if
// binderDied empties mTvManager. A second call finds null and returns.
void TvManager::disconnect() {
    const sp<ITvManager> connection = mTvManager.get();
    if (connection == nullptr) return;
    serviceclient::closeConnection(connection, sample.get());
    mTvManager.clear();
}

sp<ITvManager> TvManager::getITvManager() {
    sp<ITvManager> connection = mTvManager.get();
    if (connection == nullptr) {
        // connect returns the facade, not the connection, so the connection is read again from
        // mTvManager. If connecting failed, mCurrentTvManager becomes null and the caller gets
        // null.
        mCurrentTvManager.set(connect());
        connection = mTvManager.get();
    }
    return connection;
}

// Doesn't connect by itself: the result is null until getITvManager has made a connection, and
// again after that connection dies.
sp<TvManager> TvManager::getTvManager() { return mCurrentTvManager.get(); }

// Stores under the same mutex that forwardEvent is given, so replacing a listener and delivering
// an event are coordinated.
status_t TvManager::setListener(const sp<TvManagerListener>& listener) {
    return serviceclient::storeListener(mLock, mListener, listener);
}

// Only the death of the class-wide connection clears it (and the facade it
// was made for): an older facade's connection may die after a newer one
// replaced it. The released references are dropped only after the listener
// was told: one of them may be the last hold on this object.
void TvManager::binderDied(const wp<IBinder>& who) {
    const sp<ITvManager> lost =
            mTvManager.clearIf([&](const sp<ITvManager>& c) { return serviceclient::isConnection(who, c); });
    const sp<TvManager> current = lost != nullptr ? mCurrentTvManager.exchange(nullptr) : nullptr;
    // Sent whether or not the class-wide connection was the one lost, so the listener also hears
    // of an older connection's death.
    PostEvent_QvServiceDeadth(0, 0, 0);
}

// Leaves mTvManager alone, since the connection has its own death notice. With the cache emptied,
// a later connect looks the service up afresh.
void TvManager::DeathNotifier::binderDied(const wp<IBinder>& /*who*/) {
    serviceclient::forgetService(mLock, mTvManagerService);
}

TvManager::DeathNotifier::~DeathNotifier() { serviceclient::unwatchService(mLock, mTvManagerService, this); }

void TvManager::notify(int32_t nEvt, int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &TvManagerListener::notify, nEvt, ext1, ext2);
}
void TvManager::PostEvent_DtvReadyPopupDialog(int32_t nEvt, int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &TvManagerListener::PostEvent_DtvReadyPopupDialog, nEvt, ext1, ext2);
}
void TvManager::PostEvent_ScartMuteOsdMode(int32_t nEvt, int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &TvManagerListener::PostEvent_ScartMuteOsdMode, nEvt, ext1, ext2);
}
void TvManager::PostEvent_SignalUnlock(int32_t nEvt, int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &TvManagerListener::PostEvent_SignalUnlock, nEvt, ext1, ext2);
}
void TvManager::PostEvent_SignalLock(int32_t nEvt, int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &TvManagerListener::PostEvent_SignalLock, nEvt, ext1, ext2);
}
void TvManager::PostEvent_UnityEvent(int32_t nEvt, int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &TvManagerListener::PostEvent_UnityEvent, nEvt, ext1, ext2);
}
void TvManager::PostEvent_ScreenSaverMode(int32_t nEvt, int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &TvManagerListener::PostEvent_ScreenSaverMode, nEvt, ext1, ext2);
}
void TvManager::PostEvent_PopupDialog(int32_t nEvt, int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &TvManagerListener::PostEvent_PopupDialog, nEvt, ext1, ext2);
}
// Raised locally by binderDied and has no case in BnTvManagerClient::onTransact, as a dead service
// can't send it.
void TvManager::PostEvent_QvServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &TvManagerListener::PostEvent_QvServiceDeadth, nEvt, ext1, ext2);
}
void TvManager::PostEvent_4k2kHDMIDisablePip(int32_t nEvt, int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &TvManagerListener::PostEvent_4k2kHDMIDisablePip, nEvt, ext1, ext2);
}
void TvManager::PostEvent_4k2kHDMIDisablePop(int32_t nEvt, int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &TvManagerListener::PostEvent_4k2kHDMIDisablePop, nEvt, ext1, ext2);
}
void TvManager::PostEvent_4k2kHDMIDisableDualView(int32_t nEvt, int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &TvManagerListener::PostEvent_4k2kHDMIDisableDualView, nEvt, ext1, ext2);
}
void TvManager::PostEvent_4k2kHDMIDisableTravelingMode(int32_t nEvt, int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &TvManagerListener::PostEvent_4k2kHDMIDisableTravelingMode, nEvt, ext1, ext2);
}
void TvManager::PostEvent_OFLDetNotify(uint32_t input, uint32_t bStable) {
    forwardEvent(mLock, mListener, &TvManagerListener::PostEvent_OFLDetNotify, input, bStable);
}
void TvManager::PostEvent_SigalChangeLock(uint8_t win, uint8_t status, int16_t width, int16_t height,
                                          int16_t framerate, bool interlace) {
    forwardEvent(mLock, mListener, &TvManagerListener::PostEvent_SigalChangeLock, win, status, width, height,
                 framerate, interlace);
}
void TvManager::PostEvent_SigalChangeUnlock(uint8_t win, uint8_t status, int16_t width, int16_t height,
                                            int16_t framerate, bool interlace) {
    forwardEvent(mLock, mListener, &TvManagerListener::PostEvent_SigalChangeUnlock, win, status, width, height,
                 framerate, interlace);
}

// Holds mSwitchSourceLock while connecting as well as during the request, so a slow first connect
// delays other switches. This is a different mutex from mLock, which the lookup inside
// getITvManager uses. The explicit signature picks the one-argument overload.
bool TvManager::setInputSource(int32_t eInputSrc) {
    __android_log_print(ANDROID_LOG_DEBUG, "TvManager", "TvManager setInputSource1111\n");
    Mutex::Autolock guard(mSwitchSourceLock);
    return request<bool(int32_t)>(getITvManager(), false, &ITvManager::setInputSource, eInputSrc);
}

bool TvManager::setInputSource(int32_t eInputSrc, bool bWriteDB, bool bUpdateLock, bool bLock) {
    __android_log_print(ANDROID_LOG_DEBUG, "TvManager", "TvManager setInputSource1111\n");
    Mutex::Autolock guard(mSwitchSourceLock);
    return request<bool(int32_t, bool, bool, bool)>(getITvManager(), false, &ITvManager::setInputSource, eInputSrc,
                                                    bWriteDB, bUpdateLock, bLock);
}

}  // namespace android
