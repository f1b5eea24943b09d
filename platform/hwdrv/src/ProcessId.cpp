#include "ProcessId.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <new>

namespace hwdrv {

namespace {

using Slot = std::atomic<pid_t>;

// Null when the kernel cannot wipe a page on fork: then every call asks the kernel.
Slot *wipedOnForkSlot()
{
    static Slot *slot = []() -> Slot * {
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        void *p = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            return nullptr;
        if (madvise(p, page, MADV_WIPEONFORK) != 0) {
            munmap(p, page);
            return nullptr;
        }
        return new (p) Slot(0);
    }();
    return slot;
}

}  // namespace

pid_t currentProcessId()
{
    Slot *slot = wipedOnForkSlot();
    if (!slot)
        return getpid();
    pid_t pid = slot->load(std::memory_order_relaxed);
    if (pid == 0) {
        pid = getpid();
        slot->store(pid, std::memory_order_relaxed);
    }
    return pid;
}

}  // namespace hwdrv
