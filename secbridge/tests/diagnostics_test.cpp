// Diagnostic output: the mask, the prefixes, and the dump and compare helpers.
#include "test_support.h"

#include <unistd.h>

#include <cstring>

namespace {

using sbtest::LibraryTest;
using sbtest::Stdout;

// The mask is the value expected in teecDbgLevel after the call. For a refused level that is the
// 0x55 set beforehand.
struct LevelCase {
    uint32_t level;
    int result;
    uint32_t mask;
};

class DebugLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(DebugLevel, TurnsLevelIntoCumulativeMask)
{
    const LevelCase &c = GetParam();
    // 0x55 equals none of the masks an accepted level produces here, so an unchanged value cannot
    // be mistaken for a new one.
    teecDbgLevel = 0x55;
    Stdout out;
    EXPECT_EQ(TEEC_SetDbgLevel(c.level), c.result);
    std::string text = out.take();
    EXPECT_EQ(teecDbgLevel, c.mask);
    // The new mask is reported in decimal, so level 8 prints teecDbgLevel=15. A refused level
    // prints nothing.
    EXPECT_EQ(text, c.result ? "teecDbgLevel=" + std::to_string(c.mask) + "\n" : "");
}

// A single bit up to 16 switches on itself and the bits below it: level 4 gives 4 + 2 + 1 = 7. The
// other values tried below 17, including 0, fall back to mask 2, while 17 and the largest number
// are refused.
INSTANTIATE_TEST_SUITE_P(Levels, DebugLevel,
                         ::testing::Values(LevelCase{1, 1, 1}, LevelCase{2, 1, 3}, LevelCase{4, 1, 7},
                                           LevelCase{8, 1, 15}, LevelCase{16, 1, 31}, LevelCase{0, 1, 2},
                                           LevelCase{3, 1, 2}, LevelCase{5, 1, 2}, LevelCase{15, 1, 2},
                                           LevelCase{17, 0, 0x55}, LevelCase{0xFFFFFFFF, 0, 0x55}));

std::string pid() { return std::to_string(getpid()); }

// One report of each class from a failing open of a session on a free number.
class Prefixes : public LibraryTest {};

TEST_F(Prefixes, EachClassWritesItsOwnPrefixOnlyUnderItsBit)
{
    // The error and debug prefixes are matched only up to the function name, and their closing
    // part is searched together with the message further down. What stands between the two is left
    // open. The trace line has no such gap and is matched whole.
    const std::string error = "\33[0;31m[REE:ERROR] PID=" + pid() + ":TEEC_InvokeCommand:";
    const std::string trace = "\33[0;32m[REE:TRACE] PID=" + pid() + ":TEEC_InvokeCommand \33[0mIN\n";
    const std::string debug = "\33[0;34m[REE:DEBUG] PID=" + pid() + ":TEEC_InvokeCommand:";
    // Mask 2 shows none of the three classes, the single bits 1, 4 and 8 show one each, and 31
    // shows all. The call itself returns 0 whatever the mask.
    struct { uint32_t mask; bool e, t, d; } cases[] = {
        {2, false, false, false}, {1, true, false, false}, {4, false, true, false},
        {8, false, false, true}, {31, true, true, true}};
    for (auto c : cases) {
        teecDbgLevel = c.mask;
        Stdout out;
        EXPECT_EQ(TEEC_InvokeCommand(3, 7, nullptr), 0);
        std::string text = out.take();
        EXPECT_EQ(text.find(error) != std::string::npos, c.e) << c.mask << text;
        EXPECT_EQ(text.find(trace) != std::string::npos, c.t) << c.mask << text;
        EXPECT_EQ(text.find(debug) != std::string::npos, c.d) << c.mask << text;
        if (c.e) {
            EXPECT_NE(text.find(": \33[0mwrong u32SessionID\n"), std::string::npos) << text;
        }
        if (c.d) {
            EXPECT_NE(text.find(": \33[0mu32SessionId=0x3\n"), std::string::npos) << text;
        }
    }
}

TEST_F(Prefixes, LockIsBracketedByDebugLines)
{
    uint32_t n = openSession();
    // Set only after the session is open, so the captured text holds the debug lines of the
    // command and not those of opening.
    teecDbgLevel = 8;
    Stdout out;
    EXPECT_EQ(TEEC_InvokeCommand(n, 7, nullptr), 1);
    std::string text = out.take();
    const std::string p = "PID=" + pid() + ":semaphore_";
    // Each search gives the first occurrence, so the comparisons below order the first take of the
    // lock against the first release.
    size_t in = text.find(": \33[0m" + p + "p, IN\n");
    size_t ok = text.find(": \33[0m" + p + "p, OK\n");
    size_t vin = text.find(": \33[0m" + p + "v, IN\n");
    size_t vok = text.find(": \33[0m" + p + "v, OK\n");
    ASSERT_NE(in, std::string::npos) << text;
    EXPECT_LT(in, ok);
    EXPECT_LT(ok, vin);
    EXPECT_LT(vin, vok);
    EXPECT_NE(text.find("[REE:DEBUG] PID=" + pid() + ":_invoke_command:"), std::string::npos);
}

TEST(DumpData, ThirtyThreeBytesMakeThreeLinesWithEmptyLinesBetween)
{
    // 33 is two full lines of 16 and one byte over. A full line with more to come is followed by
    // an empty one, and the last byte, 0x20, ends the dump with two dots.
    uint8_t data[33];
    for (int i = 0; i < 33; i++)
        data[i] = static_cast<uint8_t>(i);
    // With no bit set the dump is still written, so it does not depend on the mask.
    teecDbgLevel = 0;
    Stdout out;
    _DumpData(data, 33, "area");
    std::string line1, line2;
    for (int i = 0; i < 16; i++) {
        char b[8];
        snprintf(b, sizeof(b), "0x%02x,", i);
        line1 += b;
        snprintf(b, sizeof(b), "0x%02x,", i + 16);
        line2 += b;
    }
    EXPECT_EQ(out.take(), "\33[0;32mdump area\33[0m\n" + line1 + "\n\n" + line2 + "\n\n0x20,..\n");
}

TEST(DumpData, SixteenBytesEndOnTheirOwnLineAndNoTitleWritesNone)
{
    // Only the first byte is 0xff and the rest are zero, so the start and the end of the text can
    // be told apart. A text that begins with 0xff, has no title before it.
    uint8_t data[16] = {0xff};
    Stdout out;
    _DumpData(data, 16, nullptr);
    std::string text = out.take();
    EXPECT_EQ(text.substr(0, 5), "0xff,");
    EXPECT_EQ(text.substr(text.size() - 8), "0x00,..\n");
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
}

TEST(CompareData, EqualCountZeroNullAndDifference)
{
    // The arrays differ only in the third byte: a count of 2 is equal and a count of 3 is not. A
    // count of 0 compares nothing and is reported as equal.
    const uint8_t a[] = {1, 2, 3}, b[] = {1, 2, 4};
    Stdout out;
    EXPECT_EQ(_CompareData(a, b, 2), 1);
    EXPECT_EQ(_CompareData(a, b, 0), 1);
    EXPECT_EQ(_CompareData(nullptr, b, 3), 0);
    EXPECT_EQ(_CompareData(a, nullptr, 3), 0);
    EXPECT_EQ(out.take(), "") << "a null pointer writes nothing";
    Stdout diff;
    EXPECT_EQ(_CompareData(a, b, 3), 0);
    EXPECT_EQ(diff.take(), "\33[0;31m compare fail\33[0m\n");
}

TEST(Banner, InitialisationWritesNameAndVersionWhateverTheMask)
{
    // Works without LibraryTest so that the output of TEEC_Initialize itself can be captured from
    // its first character. The fakes and paths are therefore set up by hand.
    sbtest::TempDir dir;
    fake::reset();
    // Neither file is ever created, so the memory map cannot be read, and start-up is still
    // expected to return 1.
    snprintf(TeecMmapIniArray[0], 128, "%s", dir.file("a").c_str());
    snprintf(TeecMmapIniArray[1], 128, "%s", dir.file("b").c_str());
    teecDbgLevel = 0;
    Stdout out;
    EXPECT_EQ(TEEC_Initialize(), 1) << "only the table decides start-up";
    std::string text = out.take();
    // A reverse search limited to position 0 is a test for the beginning of the text: nothing may
    // be printed ahead of the banner.
    EXPECT_EQ(text.rfind("\33[33m libsecbridge.so ChangeList: TEE-02.00.04.01\33[0m\n", 0), 0u) << text;
    EXPECT_EQ(fake::driver().initArgs, (std::vector<int>{2, 0, 60000}));
    Stdout quiet;
    TEEC_Finalize();
}

}  // namespace
