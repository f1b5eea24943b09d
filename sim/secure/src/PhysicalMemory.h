// The simulated physical memory: a shared file whose byte at offset N is
// physical address N, mapped whole. Sparse, so only touched pages cost memory.
#ifndef SECURESIM_PHYSICALMEMORY_H
#define SECURESIM_PHYSICALMEMORY_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace securesim {

class PhysicalMemory {
public:
    PhysicalMemory() = default;
    PhysicalMemory(const PhysicalMemory &) = delete;
    PhysicalMemory &operator=(const PhysicalMemory &) = delete;
    ~PhysicalMemory();

    bool create(const std::string &path, std::uint64_t size, std::string &error);
    void remove();

    bool contains(std::uint64_t pa, std::uint64_t len) const { return pa <= mSize && len <= mSize - pa; }
    bool read(std::uint64_t pa, std::uint64_t len, std::vector<std::uint8_t> &out) const;
    bool write(std::uint64_t pa, const std::uint8_t *data, std::size_t len);
    std::uint64_t digest(std::uint64_t pa, std::uint64_t len) const;

private:
    std::string mPath;
    std::uint8_t *mBase = nullptr;
    std::uint64_t mSize = 0;
};

}  // namespace securesim

#endif
