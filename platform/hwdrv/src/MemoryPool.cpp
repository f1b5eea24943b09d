#include "MemoryPool.h"

#include <securesim/Wire.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

// Physical addresses above 2 GiB are offsets past a 32-bit off_t: 32-bit
// builds need large file support.
static_assert(sizeof(off_t) == 8, "build with -D_FILE_OFFSET_BITS=64");

namespace hwdrv {

MemoryPool &MemoryPool::instance()
{
    static MemoryPool pool;
    return pool;
}

bool MemoryPool::open()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return openLocked();
}

// The memory file is named by the environment at each call: a process that
// meets a new simulator (a new file) drops the mappings of the old one.
bool MemoryPool::openLocked()
{
    std::string path = securesim::memoryPath();
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        dropLocked();
        return false;
    }
    // The same path can come to name a new file, so device and inode must match too. A match still
    // refreshes the size, which map uses as its upper limit.
    if (mFd >= 0 && path == mPath && st.st_dev == mDev && st.st_ino == mIno) {
        mSize = static_cast<std::uint64_t>(st.st_size);
        return true;
    }
    dropLocked();
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    // Identity and size are taken again from the opened descriptor, so they describe the file
    // really held even if the path was replaced after the first stat.
    if (fd < 0 || fstat(fd, &st) != 0) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    mFd = fd;
    mPath = path;
    mDev = st.st_dev;
    mIno = st.st_ino;
    mSize = static_cast<std::uint64_t>(st.st_size);
    return true;
}

// Pointers that translate gave out for these ranges are invalid from here on.
void MemoryPool::dropLocked()
{
    for (const Range &r : mRanges)
        munmap(r.mapping, r.mappingLen);
    mRanges.clear();
    if (mFd >= 0)
        ::close(mFd);
    mFd = -1;
    mPath.clear();
}

// A single range has to hold the whole span; two adjacent ones do not count together.
bool MemoryPool::coveredLocked(std::uint64_t pa, std::uint64_t len) const
{
    for (const Range &r : mRanges)
        if (pa >= r.pa && pa + len <= r.pa + r.len)
            return true;
    return false;
}

bool MemoryPool::map(std::uint32_t pa, std::uint32_t len)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (len == 0 || !openLocked())
        return false;
    std::uint64_t end = std::uint64_t(pa) + len;
    if (end > mSize) {
        if (mDbgLevel > 0)
            std::fprintf(stderr, "hwdrv: 0x%x+0x%x lies outside physical memory\n", pa, len);
        return false;
    }
    if (coveredLocked(pa, len))
        return true;
    const std::uint64_t page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    // mmap needs a page-aligned offset. With 4096-byte pages, pa 0x10010 and len 0x100 give first
    // 0x10000 and last 0x11000, and start lies 0x10 into the mapping.
    std::uint64_t first = pa / page * page;
    std::uint64_t last = (end + page - 1) / page * page;
    std::size_t mappingLen = static_cast<std::size_t>(last - first);
    void *mapping = mmap(nullptr, mappingLen, PROT_READ | PROT_WRITE, MAP_SHARED, mFd,
                         static_cast<off_t>(first));
    if (mapping == MAP_FAILED)
        return false;
    mRanges.push_back({pa, len, static_cast<unsigned char *>(mapping) + (pa - first), mapping, mappingLen});
    if (mDbgLevel > 0)
        std::fprintf(stderr, "hwdrv: mapped 0x%x+0x%x at %p\n", pa, len, mapping);
    return true;
}

// Of the ranges that hold pa, the one reaching furthest beyond it: a caller
// copies on from the address it gets, so smaller earlier mappings must not cut
// a later, larger one short.
void *MemoryPool::translate(std::uint32_t pa)
{
    std::lock_guard<std::mutex> lock(mMutex);
    const Range *best = nullptr;
    for (const Range &r : mRanges)
        if (pa >= r.pa && pa < r.pa + r.len && (!best || r.pa + r.len > best->pa + best->len))
            best = &r;
    return best ? best->start + (pa - best->pa) : nullptr;
}

// The length is compared with r.len first, so that r.len - length cannot wrap below zero.
bool MemoryPool::contains(const void *address, std::size_t length)
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto *p = static_cast<const unsigned char *>(address);
    for (const Range &r : mRanges)
        if (p >= r.start && length <= r.len && p - r.start <= std::ptrdiff_t(r.len - length))
            return true;
    return false;
}

void MemoryPool::setDbgLevel(int level)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mDbgLevel = level;
}

}  // namespace hwdrv
