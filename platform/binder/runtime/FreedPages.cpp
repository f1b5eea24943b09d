/*
 * Shrinks a block to the whole pages inside it and advises the kernel to drop those.
 */
#include "FreedPages.h"

#include <stdint.h>
#include <sys/mman.h>
#include <unistd.h>

namespace android {

void giveBackPages(const void* data, size_t size) {
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    // With 4096-byte pages, 0x3000 bytes at 0x1100 give 0x2000 to 0x4000.
    const uintptr_t from = (uintptr_t(data) + page - 1) & ~(page - 1);
    const uintptr_t to = (uintptr_t(data) + size) & ~(page - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

}  // namespace android
