// Large blocks a thread keeps for its life, given back page by page as it
// ends. Freed, such a block joins the free space at the top of its thread's
// allocator arena, which glibc keeps resident (malloc_trim gives back the top
// of the main arena only): a busy spell of many threads would stay in memory
// for the process's life.
#ifndef BINDER_FREEDPAGES_H
#define BINDER_FREEDPAGES_H

#include <stddef.h>

namespace android {

// Tells the kernel that the whole pages of the `size` bytes at `data`, about
// to be freed, are no longer needed; were the advice refused, they would
// merely stay.
void giveBackPages(const void* data, size_t size);

}  // namespace android

#endif
