// The C entry points of the memory pool. Cached and uncached addresses are the
// same shared pages here: the host has no cache between the two worlds.
#include "hwdrv.h"

#include "MemoryPool.h"

#include <atomic>

#define HWDRV_EXPORT __attribute__((visibility("default")))

using hwdrv::MemoryPool;

extern "C" {

HWDRV_EXPORT int HwOS_Init(void)
{
    return 1;
}

HWDRV_EXPORT int HwDrv_MMIO_Init(void)
{
    return 1;
}

HWDRV_EXPORT int HwOS_MPool_Init(void)
{
    return MemoryPool::instance().open() ? 1 : 0;
}

HWDRV_EXPORT void HwOS_MPool_SetDbgLevel(int level)
{
    MemoryPool::instance().setDbgLevel(level);
}

HWDRV_EXPORT int HwOS_MPool_Mapping(unsigned int miuSel, unsigned int pa, unsigned int len, unsigned int flag)
{
    (void)miuSel;  // the memory file spans both units: addresses are absolute
    (void)flag;    // cached and uncached views coincide on the host
    return MemoryPool::instance().map(pa, len) ? 1 : 0;
}

HWDRV_EXPORT void *HwOS_PA2KSEG0(unsigned int pa)
{
    return MemoryPool::instance().translate(pa);
}

HWDRV_EXPORT void *HwOS_PA2KSEG1(unsigned int pa)
{
    return MemoryPool::instance().translate(pa);
}

HWDRV_EXPORT int HwOS_Dcache_Flush(void *address, size_t length)
{
    if (!MemoryPool::instance().contains(address, length))
        return 0;
    // MAP_SHARED pages are coherent between processes; the fence orders this
    // process's stores before the mailbox message that announces them.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    return 1;
}

}  // extern "C"
