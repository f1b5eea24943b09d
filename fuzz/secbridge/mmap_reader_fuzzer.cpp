// Feeds arbitrary bytes to the memory-map reader as the content of its first file.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "secbridge.h"

namespace {

int g_fd = -1;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The reader writes its findings whatever the mask; keep the fuzzer's output readable.
    if (!freopen("/dev/null", "w", stdout))
        abort();
    g_fd = memfd_create("mmap.ini", 0);
    if (g_fd < 0)
        abort();
    snprintf(TeecMmapIniArray[0], sizeof(TeecMmapIniArray[0]), "/proc/self/fd/%d", g_fd);
    TeecMmapIniArray[1][0] = '\0';
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (ftruncate(g_fd, 0) != 0 || pwrite(g_fd, data, size, 0) != static_cast<ssize_t>(size))
        abort();
    SHMPhyAddr = SHMPhyBufLen = IsSHMBufMIU0 = 0;
    int result = _TeecGetPAAddr();
    if (result == 1 && SHMPhyBufLen == 0)
        abort();   // a window without length is never reported as found
    return 0;
}
