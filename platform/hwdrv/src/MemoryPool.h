// The memory pool: physical ranges of the simulator's memory file mapped into
// this process, and the translation of physical to process addresses.
#ifndef HWDRV_MEMORYPOOL_H
#define HWDRV_MEMORYPOOL_H

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace hwdrv {

class MemoryPool {
public:
    static MemoryPool &instance();

    bool open();
    bool map(std::uint32_t pa, std::uint32_t len);
    void *translate(std::uint32_t pa);
    bool contains(const void *address, std::size_t length);
    void setDbgLevel(int level);

private:
    struct Range {
        std::uint64_t pa;
        std::uint64_t len;
        unsigned char *start;  // process address of pa
        void *mapping;
        std::size_t mappingLen;
    };

    bool openLocked();
    void dropLocked();
    bool coveredLocked(std::uint64_t pa, std::uint64_t len) const;

    std::mutex mMutex;
    int mFd = -1;
    std::string mPath;
    dev_t mDev = 0;
    ino_t mIno = 0;
    std::uint64_t mSize = 0;
    std::vector<Range> mRanges;
    int mDbgLevel = 0;
};

}  // namespace hwdrv

#endif
