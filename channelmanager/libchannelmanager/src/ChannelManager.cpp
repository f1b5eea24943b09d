/*
 * Gives a process its connection to the channel service and passes events back to it. connect()
 * finds the service entry, opens a connection with the new facade as the client and stores it in
 * mChannelManager, where requests pick it up. The entry, its death notifier and mLock are static,
 * so facades share them, while connection and listener belong to one facade.
 */
#include <channelmanager/ChannelManager.h>

#include <binder/IPCThreadState.h>

#include <serviceclient/Connection.h>
#include <serviceclient/Events.h>
#include <serviceclient/Lookup.h>

namespace android {

namespace {

// Registered with a lower-case c; the failure line spells it with a capital one.
const serviceclient::ServiceNames kNames = {
    "koral.channelManager",
    "ChannelManager",
    "ChannelManagerService not published, waiting...\n",
    "Can't get koral.ChannelManager service!\n",
};

}  // namespace

// Defined in this order so that at exit the death notifier goes before the
// lock and the entry reference its destructor uses.
Mutex ChannelManager::mLock;
sp<IChannelManagerService> ChannelManager::mChannelManagerService;
sp<ChannelManager::DeathNotifier> ChannelManager::mDeathNotifier;

ChannelManager::ChannelManager() {}

// Sends the binder commands this thread has buffered, rather than leaving them until its next
// transaction.
ChannelManager::~ChannelManager() { IPCThreadState::self()->flushCommands(); }

const sp<IChannelManagerService>& ChannelManager::getChannelManagerService() {
    serviceclient::lookupService(mLock, mChannelManagerService, mDeathNotifier, kNames);
    return mChannelManagerService;
}

sp<ChannelManager> ChannelManager::connect() {
    const sp<ChannelManager> facade = new ChannelManager();
    const sp<IChannelManagerService> service =
        serviceclient::lookupService(mLock, mChannelManagerService, mDeathNotifier, kNames);
    const sp<IChannelManager> connection = serviceclient::openConnection(service, facade);
    // The caller gets null rather than a facade whose requests would give only defaults.
    if (connection == nullptr) return nullptr;
    facade->mChannelManager.set(connection);
    return facade;
}

void ChannelManager::disconnect() {
    // Holds its own reference, so the connection outlives closeConnection even if binderDied
    // empties mChannelManager meanwhile; a second call finds null and returns.
    const sp<IChannelManager> connection = mChannelManager.get();
    if (connection == nullptr) return;
    serviceclient::closeConnection(connection, wp<IBinder::DeathRecipient>(this));
    mChannelManager.clear();
}

status_t ChannelManager::setListener(const sp<ChannelManagerListener>& listener) {
    return serviceclient::storeListener(mLock, mListener, listener);
}

// The lost connection is released only after the listener was told.
void ChannelManager::binderDied(const wp<IBinder>& /*who*/) {
    // Empties mChannelManager before the event, so requests the listener makes in its callback
    // find no connection and get their defaults.
    const sp<IChannelManager> lost = mChannelManager.exchange(nullptr);
    PostEvent_QvServiceDeadth(0, 0, 0);
}

void ChannelManager::DeathNotifier::binderDied(const wp<IBinder>& /*who*/) {
    serviceclient::forgetService(mLock, mChannelManagerService);
}

ChannelManager::DeathNotifier::~DeathNotifier() {
    serviceclient::unwatchService(mLock, mChannelManagerService, this);
}

void ChannelManager::PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) {
    serviceclient::forwardEvent(mLock, mListener, &ChannelManagerListener::PostEvent_Template, nEvt, ext1, ext2);
}

void ChannelManager::PostEvent_QvServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2) {
    serviceclient::forwardEvent(mLock, mListener, &ChannelManagerListener::PostEvent_QvServiceDeadth, nEvt, ext1,
                                ext2);
}

}  // namespace android
