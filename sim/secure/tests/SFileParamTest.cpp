// The secure-file parameter block as the secure side reads it.
#include "SFileParam.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace securesim;

namespace {

// Layout: `drm` in bytes 0 to 11, `path` in 12 to 267, the size in 268 to 271, then the data.
// `size` and `dataBytes` are separate so that a test can make them disagree. The copies are
// unchecked: `drm` may have at most 12 bytes and `path` 256.
std::vector<std::uint8_t> block(const std::string &drm, const std::string &path, std::uint32_t size,
                                std::size_t dataBytes)
{
    std::vector<std::uint8_t> b(272 + dataBytes, 'd');
    std::memset(b.data(), 0, 272);
    std::memcpy(b.data(), drm.data(), drm.size());
    std::memcpy(b.data() + 12, path.data(), path.size());
    // Lowest byte first: size 3 is stored as 03 00 00 00.
    for (int i = 0; i < 4; ++i)
        b[268 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    return b;
}

TEST(SFileParam, FieldsWithAndWithoutTerminator)
{
    // Both texts fill their fields exactly, leaving no zero byte to stop at.
    const std::string fullPath(256, 'p');
    auto p = parseSFileParam(block("Drm:ABCDEFGH", fullPath, 3, 3));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->drmId, "Drm:ABCDEFGH");
    EXPECT_EQ(p->path, fullPath);
    EXPECT_EQ(p->data, std::vector<std::uint8_t>(3, 'd'));

    auto q = parseSFileParam(block("ABC", "/x", 0, 0));
    ASSERT_TRUE(q);
    EXPECT_EQ(q->drmId, "ABC");
    EXPECT_EQ(q->path, "/x");
    EXPECT_TRUE(q->data.empty());
}

TEST(SFileParam, LengthsThatDoNotFitAreRefused)
{
    // One byte short of the fixed part.
    EXPECT_FALSE(parseSFileParam(std::vector<std::uint8_t>(271)));
    EXPECT_FALSE(parseSFileParam(block("", "/x", 4, 3)));
    // In 32 bits, 272 plus this size wraps to 271, which would seem to fit the 275 bytes present.
    EXPECT_FALSE(parseSFileParam(block("", "/x", 0xFFFFFFFFu, 3)));
    // Surplus bytes are accepted, but only the stated size is returned.
    auto extra = parseSFileParam(block("", "/x", 2, 5));
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->data.size(), 2u);
}

}  // namespace
