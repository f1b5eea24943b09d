// This process's id without a system call once it is known. A forked child
// must never take its parent's id (it would talk on its parent's links), so
// the cache lies on a page the kernel empties in every child, however the
// child was made (fork, _Fork, a bare clone): no fork handler is relied on.
#ifndef HWDRV_PROCESSID_H
#define HWDRV_PROCESSID_H

#include <sys/types.h>

namespace hwdrv {

pid_t currentProcessId();

}  // namespace hwdrv

#endif
