/*
 * Finds the scan service, opens a connection to it and passes its events on to a listener.
 * connect() looks up the shared service entry, hands the new facade over as the callback object
 * and stores the connection that later requests use. Events come back through the PostEvent
 * methods. The service entry, its death notifier and mLock are shared by all facades, whereas the
 * connection and the listener belong to one object.
 */
#include <scanmanagerimpl/ScanManagerImpl.h>

#include <binder/IPCThreadState.h>

#include <serviceclient/Connection.h>
#include <serviceclient/Events.h>
#include <serviceclient/Forward.h>
#include <serviceclient/Lookup.h>

namespace android {

using serviceclient::forwardEvent;

namespace {

const serviceclient::ServiceNames kNames = {
        "koral.ScanManagerImpl",
        "ScanManagerImpl",
        "ScanManagerImplService not published, waiting...\n",
        "Can't get koral.ScanManagerImpl service!\n",
};

}  // namespace

// Defined in this order so that at exit the death notifier goes before the
// lock and the entry reference its destructor uses.
Mutex ScanManagerImpl::mLock;
sp<IScanManagerImplService> ScanManagerImpl::mScanManagerImplService;
sp<ScanManagerImpl::DeathNotifier> ScanManagerImpl::mDeathNotifier;

static sp<IScanManagerImplService> lookup(Mutex& lock, sp<IScanManagerImplService>& cache,
                                          sp<ScanManagerImpl::DeathNotifier>& notifier) {
    return serviceclient::lookupService(lock, cache, notifier, kNames);
}

ScanManagerImpl::ScanManagerImpl() {}

// Pending reference releases go out before the listener and the connection are
// let go.
ScanManagerImpl::~ScanManagerImpl() { IPCThreadState::self()->flushCommands(); }

const sp<IScanManagerImplService>& ScanManagerImpl::getScanManagerImplService() {
    lookup(mLock, mScanManagerImplService, mDeathNotifier);
    return mScanManagerImplService;
}

sp<ScanManagerImpl> ScanManagerImpl::connect() {
    // The facade has to exist before the connection, because openConnection() needs it as the
    // callback object. This strong reference keeps it alive meanwhile and lets go of it if no
    // connection comes back.
    const sp<ScanManagerImpl> facade = new ScanManagerImpl();
    const sp<IScanManagerImplService> service = lookup(mLock, mScanManagerImplService, mDeathNotifier);
    const sp<IScanManagerImpl> connection = serviceclient::openConnection(service, facade);
    if (connection == nullptr) return nullptr;
    facade->mScanManagerImpl.set(connection);
    return facade;
}

// A second call finds the slot empty and returns at once. The slot is cleared only after
// closeConnection() has been given the connection and this object as its death recipient.
void ScanManagerImpl::disconnect() {
    const sp<IScanManagerImpl> connection = mScanManagerImpl.get();
    if (connection == nullptr) return;
    serviceclient::closeConnection(connection, wp<IBinder::DeathRecipient>(this));
    mScanManagerImpl.clear();
}

status_t ScanManagerImpl::setListener(const sp<ScanManagerImplListener>& listener) {
    return serviceclient::storeListener(mLock, mListener, listener);
}

void ScanManagerImpl::setDebugMode(bool mode) {
    serviceclient::perform(mScanManagerImpl.get(), &IScanManagerImpl::setDebugMode, mode);
}

// The lost connection is released only after the listener was told.
void ScanManagerImpl::binderDied(const wp<IBinder>& /*who*/) {
    // The slot is emptied first, so a listener that calls back into the facade already gets the
    // defaults.
    const sp<IScanManagerImpl> lost = mScanManagerImpl.exchange(nullptr);
    PostEvent_QvServiceDeadth(0, 0, 0);
}

// Concerns the shared service entry; the loss of one facade's connection arrives at
// ScanManagerImpl::binderDied() instead.
void ScanManagerImpl::DeathNotifier::binderDied(const wp<IBinder>& /*who*/) {
    serviceclient::forgetService(mLock, mScanManagerImplService);
}

ScanManagerImpl::DeathNotifier::~DeathNotifier() {
    serviceclient::unwatchService(mLock, mScanManagerImplService, this);
}

void ScanManagerImpl::PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &ScanManagerImplListener::PostEvent_Template, nEvt, ext1, ext2);
}

void ScanManagerImpl::PostEvent_QvServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2) {
    forwardEvent(mLock, mListener, &ScanManagerImplListener::PostEvent_QvServiceDeadth, nEvt, ext1, ext2);
}

}  // namespace android
