// Stopping a run with SIGINT or SIGTERM. The handler notes the signal and
// makes a descriptor readable, so that every wait of the run wakes at once and
// the run ends with its summary and reports.
#ifndef ATCTL_CANCEL_H
#define ATCTL_CANCEL_H

namespace atctl {

// False with errno set if the handlers cannot be installed.
bool installCancelHandlers();
// Readable once a stop was asked; -1 before the handlers are installed.
int cancelFd();
// 0, or the signal that asked for the stop.
int cancelSignal();

}  // namespace atctl

#endif
