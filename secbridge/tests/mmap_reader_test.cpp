// The memory-map reader: where the window lies, from the first file that opens.
#include "test_support.h"

#include <cstring>

namespace {

using sbtest::Stdout;
using sbtest::TempDir;

// The numbers are the globals expected after the reading, for failures too: a refused file may
// leave the values read up to that point.
struct MmapCase {
    const char *name;
    const char *content;   // nullptr: no file at all
    int result;
    uint32_t addr, len, miu0;
    const char *output;    // expected somewhere in standard output
};

const std::string kLong(200, 'x');

// Numbers follow C notation, so (010) is 8, and reading stops at the first character that does not
// fit: 0x10q is 0x10 and zz is 0. A parenthesis is skipped only directly after the key; after a
// blank it yields 0. MIU1 adds 0x40000000 to the address, and so does a missing type, because the
// unit flag starts at 0. MIU2 is refused with the address unmoved. The length has to follow the
// address, otherwise it stays 0, and a length of 0 fails the reading.
const MmapCase kCases[] = {
    {"blanks", "E_SECURE_SHM_ADR 0x1000\nE_SECURE_SHM_LEN 0x200\nE_SECURE_SHM_MEMORY_TYPE MIU0\n",
     1, 0x1000, 0x200, 1, "parser done \n"},
    {"tabs_and_decimal", "E_SECURE_SHM_ADR\t\t4096\nE_SECURE_SHM_LEN \t 512\nE_SECURE_SHM_MEMORY_TYPE\tMIU0\n",
     1, 4096, 512, 1, "SHMPhyAddr =1000\nSHMPhyBufLen =200\nIsSHMBufMIU0=1\n"},
    {"parenthesis_direct", "E_SECURE_SHM_ADR(0x1000)\nE_SECURE_SHM_LEN(010)\nE_SECURE_SHM_MEMORY_TYPE(MIU0)\n",
     1, 0x1000, 8, 1, nullptr},
    {"blank_then_parenthesis", "E_SECURE_SHM_ADR (0x1000)\nE_SECURE_SHM_LEN 0x10\nE_SECURE_SHM_MEMORY_TYPE MIU0\n",
     1, 0, 0x10, 1, nullptr},
    {"miu1_moves_window", "#define E_SECURE_SHM_ADR 0x1000\nE_SECURE_SHM_LEN 0x10\nE_SECURE_SHM_MEMORY_TYPE E_MIU1\n",
     1, 0x40001000, 0x10, 0, nullptr},
    {"missing_memory_type", "E_SECURE_SHM_ADR 0x1000\nE_SECURE_SHM_LEN 0x10\n",
     1, 0x40001000, 0x10, 0, "IsSHMBufMIU0=0\n"},
    {"other_memory_type", "E_SECURE_SHM_ADR 0x1000\nE_SECURE_SHM_LEN 0x10\nE_SECURE_SHM_MEMORY_TYPE MIU2\n",
     0, 0x1000, 0x10, 0, "error miu choice\n"},
    {"length_before_address", "E_SECURE_SHM_LEN 0x10\nE_SECURE_SHM_ADR 0x1000\nE_SECURE_SHM_MEMORY_TYPE MIU0\n",
     0, 0x1000, 0, 0, "parse nothing, Is there a **E_SECURE_UPDATE_AREA**???? \n"},
    {"length_zero", "E_SECURE_SHM_ADR 0x1000\nE_SECURE_SHM_LEN 0\nE_SECURE_SHM_MEMORY_TYPE MIU0\n",
     0, 0x1000, 0, 1, "parse nothing"},
    {"no_digits", "E_SECURE_SHM_ADR zz\nE_SECURE_SHM_LEN 0x10q\nE_SECURE_SHM_MEMORY_TYPE MIU0\n",
     1, 0, 0x10, 1, nullptr},
    {"empty_file", "", 0, 0, 0, 0, "parse nothing"},
};

// The reader works on globals, so the window values, keys and paths are all put back before each
// test. The plain TEST_F tests share this fixture but have no parameter, so they must not call
// GetParam.
class MmapReader : public ::testing::TestWithParam<MmapCase> {
protected:
    void SetUp() override
    {
        SHMPhyAddr = SHMPhyBufLen = IsSHMBufMIU0 = 0;
        // Mask 2 lets the reader's progress lines out, which the table's expected output relies
        // on. Tests that look for error text switch to mask 1.
        teecDbgLevel = 2;
        strcpy(_BufInfo[0], "E_SECURE_SHM_ADR");
        strcpy(_BufInfo[1], "E_SECURE_SHM_LEN");
        strcpy(_BufInfo[2], "E_SECURE_SHM_MEMORY_TYPE");
        // Both paths lie in the test's own directory, and neither file exists until a test writes
        // it. The table cases write only the second one, so each also passes over a first path
        // that does not open.
        snprintf(TeecMmapIniArray[0], 128, "%s", dir_.file("tee.ini").c_str());
        snprintf(TeecMmapIniArray[1], 128, "%s", dir_.file("config.ini").c_str());
    }
    TempDir dir_;
};

TEST_P(MmapReader, ReadsWindow)
{
    const MmapCase &c = GetParam();
    if (c.content)
        dir_.write("config.ini", c.content);
    Stdout out;
    EXPECT_EQ(_TeecGetPAAddr(), c.result);
    std::string text = out.take();
    EXPECT_EQ(SHMPhyAddr, c.addr);
    EXPECT_EQ(SHMPhyBufLen, c.len);
    EXPECT_EQ(IsSHMBufMIU0, c.miu0);
    if (c.output) {
        EXPECT_NE(text.find(c.output), std::string::npos) << text;
    }
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Files, MmapReader, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MmapReader, NeitherFileLeavesEverythingAtZero)
{
    teecDbgLevel = 1;
    Stdout out;
    EXPECT_EQ(_TeecGetPAAddr(), 0);
    EXPECT_NE(out.take().find("open fail!!!!!,Is mmap in partition?\n"), std::string::npos);
    EXPECT_EQ(SHMPhyAddr, 0u);
    EXPECT_EQ(SHMPhyBufLen, 0u);
    EXPECT_EQ(IsSHMBufMIU0, 0u);
}

TEST_F(MmapReader, FirstPathWinsAndIsNamedUnderTheErrorBit)
{
    // The two files carry different windows, so address 0x2000 shows that the first was used and
    // the second did not overwrite it.
    dir_.write("tee.ini", "E_SECURE_SHM_ADR 0x2000\nE_SECURE_SHM_LEN 0x20\nE_SECURE_SHM_MEMORY_TYPE MIU0\n");
    dir_.write("config.ini", "E_SECURE_SHM_ADR 0x1000\nE_SECURE_SHM_LEN 0x10\nE_SECURE_SHM_MEMORY_TYPE MIU0\n");
    teecDbgLevel = 1;
    Stdout out;
    EXPECT_EQ(_TeecGetPAAddr(), 1);
    EXPECT_NE(out.take().find("get mmap:" + dir_.file("tee.ini") + " \n"), std::string::npos);
    EXPECT_EQ(SHMPhyAddr, 0x2000u);
}

TEST_F(MmapReader, LongLineIsReadInPiecesAndKeyStillFound)
{
    // The key sits beyond the first 127 characters: the next piece of the line carries it.
    std::string content = kLong + " E_SECURE_SHM_ADR 0x3000\nE_SECURE_SHM_LEN 0x30\nE_SECURE_SHM_MEMORY_TYPE MIU0\n";
    // The key starts at index 201, after 200 fill characters and a blank. The second piece covers
    // indexes 127 to 253, so the key and its number lie in it together.
    dir_.write("config.ini", content);
    Stdout out;
    EXPECT_EQ(_TeecGetPAAddr(), 1);
    EXPECT_EQ(SHMPhyAddr, 0x3000u);
    EXPECT_EQ(SHMPhyBufLen, 0x30u);
}

TEST_F(MmapReader, PathsAndKeysChangedBeforehandAreUsed)
{
    // The reader looks at these tables when it is called, so names written beforehand replace the
    // usual ones. The new file and the new keys have to be used together for the reading to
    // succeed.
    snprintf(TeecMmapIniArray[0], 128, "%s", dir_.file("mine.ini").c_str());
    strcpy(_BufInfo[0], "MY_ADR");
    strcpy(_BufInfo[1], "MY_LEN");
    strcpy(_BufInfo[2], "MY_TYPE");
    dir_.write("mine.ini", "MY_ADR 0x4000\nMY_LEN 0x40\nMY_TYPE MIU0\n");
    Stdout out;
    EXPECT_EQ(_TeecGetPAAddr(), 1);
    EXPECT_EQ(SHMPhyAddr, 0x4000u);
    EXPECT_EQ(SHMPhyBufLen, 0x40u);
}

TEST_F(MmapReader, SecondReadingKeepsUnitWhenTypeIsMissing)
{
    dir_.write("config.ini", "E_SECURE_SHM_ADR 0x1000\nE_SECURE_SHM_LEN 0x10\nE_SECURE_SHM_MEMORY_TYPE MIU0\n");
    Stdout out;
    ASSERT_EQ(_TeecGetPAAddr(), 1);
    // The type line is now gone, so the unit flag keeps the 1 from the first reading and the
    // address stays at 0x1000. The same content read with the flag at 0 gives 0x40001000, as in
    // the missing_memory_type case.
    dir_.write("config.ini", "E_SECURE_SHM_ADR 0x1000\nE_SECURE_SHM_LEN 0x10\n");
    EXPECT_EQ(_TeecGetPAAddr(), 1);
    EXPECT_EQ(IsSHMBufMIU0, 1u);
    EXPECT_EQ(SHMPhyAddr, 0x1000u);
}

}  // namespace
