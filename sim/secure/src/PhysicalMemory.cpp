#include "PhysicalMemory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// A window above 2 GiB is an offset past a 32-bit off_t: 32-bit builds
// need large file support.
static_assert(sizeof(off_t) == 8, "build with -D_FILE_OFFSET_BITS=64");

namespace securesim {

PhysicalMemory::~PhysicalMemory()
{
    if (mBase)
        munmap(mBase, mSize);
}

bool PhysicalMemory::create(const std::string &path, std::uint64_t size, std::string &error)
{
    // A fresh file each start: memory of an earlier run must not leak into this one.
    unlink(path.c_str());
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
        error = "cannot size " + path + ": " + std::strerror(errno);
        close(fd);
        unlink(path.c_str());
        return false;
    }
    void *base = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    // The mapping keeps the file alive by itself, so the descriptor can go whether or not mmap
    // succeeded.
    close(fd);
    if (base == MAP_FAILED) {
        error = "cannot map " + path + ": " + std::strerror(errno);
        unlink(path.c_str());
        return false;
    }
    mPath = path;
    mBase = static_cast<std::uint8_t *>(base);
    mSize = size;
    return true;
}

void PhysicalMemory::remove()
{
    if (!mPath.empty())
        unlink(mPath.c_str());
    mPath.clear();
}

bool PhysicalMemory::read(std::uint64_t pa, std::uint64_t len, std::vector<std::uint8_t> &out) const
{
    if (!contains(pa, len))
        return false;
    out.assign(mBase + pa, mBase + pa + len);
    return true;
}

bool PhysicalMemory::write(std::uint64_t pa, const std::uint8_t *data, std::size_t len)
{
    if (!contains(pa, len))
        return false;
    if (len > 0)
        std::memmove(mBase + pa, data, len);
    return true;
}

// FNV-1a over a range: cheap, and enough to notice that bytes were overwritten.
std::uint64_t PhysicalMemory::digest(std::uint64_t pa, std::uint64_t len) const
{
    // A range outside memory gives 0, while an empty range inside it gives the starting constant
    // below.
    if (!contains(pa, len))
        return 0;
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint64_t i = 0; i < len; ++i)
        h = (h ^ mBase[pa + i]) * 1099511628211ull;
    return h;
}

}  // namespace securesim
