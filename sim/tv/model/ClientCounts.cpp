/*
 * Stores and returns one client count per service, under the shared state's lock.
 */
#include "ClientCounts.h"

namespace tvsim {

void ClientCounts::set(ServiceId id, int32_t count) {
    StateLock lock(mState);
    mState.clients[id] = count;
}

int32_t ClientCounts::of(ServiceId id) {
    StateLock lock(mState);
    return mState.clients[id];
}

}  // namespace tvsim
