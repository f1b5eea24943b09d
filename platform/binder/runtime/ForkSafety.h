// What a fork leaves to the child. Binder state belongs to the process that
// made it: the child must know it is new, and must not keep its parent's
// connections to the driver open, or the driver would not see the parent end.
// Its lock is the innermost of the runtime's (see ProcessState.h).
#ifndef BINDER_FORKSAFETY_H
#define BINDER_FORKSAFETY_H

#include <sys/types.h>

namespace android {

// This process's id, known without a system call.
pid_t currentPid();

// A connection to the driver: closed in every child a fork makes.
void trackDriverFd(int fd);
// Closes a tracked connection.
void closeDriverFd(int fd);
// Receives the next message on `conn`, which brings a descriptor, and tracks
// that before a fork can copy it; the descriptor, or -1.
int receiveTrackedFd(int conn);

}  // namespace android

#endif
