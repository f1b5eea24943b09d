// A lock and a change signal in memory shared between processes, that a
// process dying while it holds the lock does not leave locked for good.
// It keeps the holder's thread id and, when waiting for it takes long, looks
// whether that thread still lives; the next waiter takes a dead holder's
// lock over. It relies on nothing but plain futexes, since robust futexes are
// missing on older kernels and under qemu-user.
#ifndef TVSIM_SHAREDMUTEX_H
#define TVSIM_SHAREDMUTEX_H

#include <stdint.h>
#include <sys/types.h>

namespace tvsim {

// Plain data: all zero is an unlocked mutex with no change signalled.
struct SharedMutex {
    int32_t holder;    // thread id of the holder; 0: free
    int32_t waiting;   // threads waiting for the lock
    uint32_t changes;  // counts notifyChanged calls; waiters sleep on it
};

void lockShared(SharedMutex& m);
void unlockShared(SharedMutex& m);
// Unlocks, waits for a notifyChanged (or the monotonic time `untilMs`, or a
// spurious wake-up) and locks again.
void waitChangedShared(SharedMutex& m, int64_t untilMs);
void notifyChangedShared(SharedMutex& m);

// Whether thread `tid` has ended (gone, or a zombie not yet reaped).
bool threadEnded(pid_t tid);

}  // namespace tvsim

#endif
