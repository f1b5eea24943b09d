// The simulated physical memory as a TV lays it out: a window above 2 GiB
// lies past a 32-bit file offset, yet its bytes are in the file where the
// address says.
#include "PhysicalMemory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace securesim;

namespace {

TEST(PhysicalMemoryTest, AWindowAboveTwoGiBIsSizedAndReachedInTheFile)
{
    char templ[] = "/tmp/securesim-mem-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    const std::string dir = templ;
    const std::string path = dir + "/mem";
    constexpr std::uint64_t kHigh = 0x90000000;
    {
        PhysicalMemory memory;
        std::string error;
        ASSERT_TRUE(memory.create(path, kHigh + 0x1000, error)) << error;
        const std::vector<std::uint8_t> bytes = {0x11, 0x22, 0x33};
        ASSERT_TRUE(memory.write(kHigh + 0x20, bytes.data(), bytes.size()));
        EXPECT_FALSE(memory.write(kHigh + 0x1000, bytes.data(), 1));

        int fd = open(path.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        std::uint8_t inFile[3] = {};
        EXPECT_EQ(pread(fd, inFile, sizeof inFile, off_t(kHigh + 0x20)), 3);
        close(fd);
        EXPECT_EQ(std::vector<std::uint8_t>(inFile, inFile + 3), bytes);
        memory.remove();
    }
    rmdir(dir.c_str());
}

}  // namespace
