// The memory pool over a private memory file: mapping, translation inside and
// outside mapped ranges, visibility to another mapping, and a change of file.
#include "hwdrv.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

// 2 MiB, so the last valid physical address is 0x1fffff.
constexpr unsigned int kFileSize = 0x200000;

class MemoryPoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name into this array, so it cannot be a string literal.
        char templ[] = "/tmp/hwdrv-test-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        mDir = templ;
        mPath = makeMemoryFile("mem");
        setenv("SECURE_SIM_MEM", mPath.c_str(), 1);
    }

    void TearDown() override
    {
        unsetenv("SECURE_SIM_MEM");
        unlink((mDir + "/mem").c_str());
        unlink((mDir + "/mem2").c_str());
        unlink((mDir + "/high").c_str());
        rmdir(mDir.c_str());
    }

    std::string makeMemoryFile(const char *name, off_t size = kFileSize)
    {
        std::string path = mDir + "/" + name;
        int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(ftruncate(fd, size), 0);
        close(fd);
        return path;
    }

    // Reads physical memory the way the secure side does: straight from the file.
    unsigned char fileByte(unsigned int pa)
    {
        unsigned char b = 0;
        int fd = open(mPath.c_str(), O_RDONLY);
        EXPECT_EQ(pread(fd, &b, 1, pa), 1);
        close(fd);
        return b;
    }

    std::string mDir;
    std::string mPath;
};

// The range runs from 0x10010 to 0x1010f. The address 0x1000f lies on the same mapped page but
// must still give null: the requested range counts, not the pages behind it.
TEST_F(MemoryPoolTest, TranslatesOnlyInsideMappedRanges)
{
    ASSERT_EQ(HwOS_MPool_Init(), 1);
    ASSERT_EQ(HwOS_MPool_Mapping(0, 0x10010, 0x100, 1), 1);

    auto *start = static_cast<unsigned char *>(HwOS_PA2KSEG0(0x10010));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(HwOS_PA2KSEG1(0x10010), start);
    EXPECT_EQ(HwOS_PA2KSEG0(0x1010f), start + 0xff);
    EXPECT_EQ(HwOS_PA2KSEG0(0x10110), nullptr);
    EXPECT_EQ(HwOS_PA2KSEG0(0x1000f), nullptr);
    EXPECT_EQ(HwOS_PA2KSEG1(0x150000), nullptr);
}

TEST_F(MemoryPoolTest, ALargerLaterMappingIsUsableWhole)
{
    ASSERT_EQ(HwOS_MPool_Mapping(0, 0x60000, 1, 1), 1);
    // The one-byte range does not cover this request, so a second range with the same start is
    // added. The flush below succeeds only if the pointer belongs to the larger one.
    ASSERT_EQ(HwOS_MPool_Mapping(0, 0x60000, 0x3000, 1), 1);
    auto *p = static_cast<unsigned char *>(HwOS_PA2KSEG0(0x60000));
    ASSERT_NE(p, nullptr);
    p[0x2fff] = 0x3C;
    EXPECT_EQ(HwOS_Dcache_Flush(p, 0x3000), 1);
    // 0x60000 + 0x2fff is the last byte of the larger range.
    EXPECT_EQ(fileByte(0x62fff), 0x3C);
}

TEST_F(MemoryPoolTest, FlushedBytesAreInPhysicalMemory)
{
    ASSERT_EQ(HwOS_MPool_Mapping(0, 0x20000, 0x1000, 1), 1);
    auto *p = static_cast<unsigned char *>(HwOS_PA2KSEG0(0x20000));
    ASSERT_NE(p, nullptr);
    std::memset(p, 0xA5, 16);
    EXPECT_EQ(HwOS_Dcache_Flush(p, 16), 1);
    EXPECT_EQ(fileByte(0x2000f), 0xA5);
    EXPECT_EQ(fileByte(0x20010), 0);
}

TEST_F(MemoryPoolTest, FlushOutsideMappingsIsRefused)
{
    ASSERT_EQ(HwOS_MPool_Mapping(0, 0x30000, 0x100, 0), 1);
    auto *p = static_cast<unsigned char *>(HwOS_PA2KSEG0(0x30000));
    unsigned char local[4];
    EXPECT_EQ(HwOS_Dcache_Flush(local, sizeof local), 0);
    // One byte more than the range is refused, although the page behind it is mapped further.
    EXPECT_EQ(HwOS_Dcache_Flush(p, 0x101), 0);
    EXPECT_EQ(HwOS_Dcache_Flush(p, 0x100), 1);
}

TEST_F(MemoryPoolTest, RefusesRangesItCannotMap)
{
    // Length 0 is refused before the file is looked at. The second case ends at 0x200010, beyond
    // the file size 0x200000. The third would end at 0x10 in 32 bits and seem to fit, but the
    // 64-bit sum is 0x100000010.
    struct Case {
        unsigned int pa, len;
    } cases[] = {
        {0x1000, 0},                      // empty
        {kFileSize - 0x10, 0x20},         // runs past the end of memory
        {0xFFFFFFF0u, 0x20},              // wraps the 32-bit space
    };
    for (const Case &c : cases) {
        EXPECT_EQ(HwOS_MPool_Mapping(0, c.pa, c.len, 1), 0) << std::hex << c.pa << "+" << c.len;
        EXPECT_EQ(HwOS_PA2KSEG0(c.pa), nullptr);
    }
}

TEST_F(MemoryPoolTest, NoMemoryFileMeansNoMapping)
{
    setenv("SECURE_SIM_MEM", (mDir + "/absent").c_str(), 1);
    EXPECT_EQ(HwOS_MPool_Init(), 0);
    EXPECT_EQ(HwOS_MPool_Mapping(0, 0x1000, 0x100, 1), 0);
}

TEST_F(MemoryPoolTest, ANewMemoryFileReplacesTheOldMappings)
{
    ASSERT_EQ(HwOS_MPool_Mapping(0, 0x40000, 0x100, 1), 1);
    std::string second = makeMemoryFile("mem2");
    setenv("SECURE_SIM_MEM", second.c_str(), 1);
    // fileByte reads from mPath, so it has to follow the switch to the second file.
    mPath = second;

    // This call makes the pool notice the new file; a translation alone does not look at the
    // environment.
    ASSERT_EQ(HwOS_MPool_Mapping(0, 0x50000, 0x100, 1), 1);
    EXPECT_EQ(HwOS_PA2KSEG0(0x40000), nullptr);
    auto *p = static_cast<unsigned char *>(HwOS_PA2KSEG0(0x50000));
    ASSERT_NE(p, nullptr);
    *p = 0x5A;
    HwOS_Dcache_Flush(p, 1);
    EXPECT_EQ(fileByte(0x50000), 0x5A);
}

// A TV's window may lie above 2 GiB: past a 32-bit file offset, which
// must neither fail nor wrap to a low address.
TEST_F(MemoryPoolTest, AWindowAboveTwoGiBIsMappedAtItsOwnOffset)
{
    constexpr unsigned int kHigh = 0x90000000;
    mPath = makeMemoryFile("high", off_t(kHigh) + 0x2000);
    setenv("SECURE_SIM_MEM", mPath.c_str(), 1);

    ASSERT_EQ(HwOS_MPool_Mapping(0, kHigh + 0x10, 0x100, 1), 1);
    auto *p = static_cast<unsigned char *>(HwOS_PA2KSEG0(kHigh + 0x10));
    ASSERT_NE(p, nullptr);
    *p = 0x7E;
    EXPECT_EQ(HwOS_Dcache_Flush(p, 1), 1);
    EXPECT_EQ(fileByte(kHigh + 0x10), 0x7E);
    EXPECT_EQ(fileByte(0x10), 0);
}

}  // namespace
