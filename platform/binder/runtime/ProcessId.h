// This process's id, known without a system call: binder state belongs to
// the process that made it, and a forked child must tell that it is new.
#ifndef BINDER_PROCESSID_H
#define BINDER_PROCESSID_H

#include <sys/types.h>

namespace android {

pid_t currentPid();

}  // namespace android

#endif
