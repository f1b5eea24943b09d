/*
 * Cuts a request block into two fixed-width texts, a little-endian length and that many data
 * bytes, and yields nothing if the block is too short.
 */
#include "SFileParam.h"

#include <cstring>

namespace securesim {

namespace {

std::string fixedText(const std::uint8_t *p, std::size_t width)
{
    auto *c = reinterpret_cast<const char *>(p);
    return std::string(c, strnlen(c, width));
}

}  // namespace

std::optional<SFileParam> parseSFileParam(const std::vector<std::uint8_t> &block)
{
    if (block.size() < kSFileHeaderLen)
        return std::nullopt;
    const std::uint8_t *p = block.data();
    std::uint32_t size = std::uint32_t(p[268]) | std::uint32_t(p[269]) << 8 | std::uint32_t(p[270]) << 16 |
                         std::uint32_t(p[271]) << 24;
    // The header check above keeps this subtraction from wrapping. A 300-byte block has room for
    // 28 data bytes, so a size of 29 is rejected; bytes after the named size are ignored.
    if (size > block.size() - kSFileHeaderLen)
        return std::nullopt;
    SFileParam param;
    param.drmId = fixedText(p, kSFileDrmIdLen);
    param.path = fixedText(p + kSFileDrmIdLen, kSFilePathLen);
    param.data.assign(block.begin() + kSFileHeaderLen, block.begin() + kSFileHeaderLen + size);
    return param;
}

}  // namespace securesim
