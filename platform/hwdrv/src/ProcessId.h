// This process's id, asked of the kernel at each call. A forked child must
// never take its parent's id (it would talk on its parent's links), however
// it was made (fork, _Fork, a bare clone): a cache in user space cannot know
// that without MADV_WIPEONFORK, which kernels before 4.14 lack and qemu-user
// accepts and ignores. The call costs far less than the message it guards.
#ifndef HWDRV_PROCESSID_H
#define HWDRV_PROCESSID_H

#include <sys/types.h>

namespace hwdrv {

pid_t currentProcessId();

}  // namespace hwdrv

#endif
