/*
 * Checks the two parsers for the lines that carry a command's outcome: AT_RESULT with a verdict,
 * the echoed command and a text, and AT_LOST with the echo and a reason. Both put their texts in
 * quotes with backslash escapes, which the parsers must undo. Each parser must also refuse the
 * other's line, so a lost result cannot pass for a verdict.
 */
#include "ResultLine.h"

#include <gtest/gtest.h>

namespace atctl {
namespace {

// One input line with the three fields it must yield, after unescaping.
struct Good {
    const char* line;
    ResultLine expected;
};

class GoodResultTest : public ::testing::TestWithParam<Good> {};

TEST_P(GoodResultTest, Parses) {
    ResultLine result;
    ASSERT_TRUE(parseResultLine(GetParam().line, &result));
    EXPECT_EQ(GetParam().expected.verdict, result.verdict);
    EXPECT_EQ(GetParam().expected.echo, result.echo);
    EXPECT_EQ(GetParam().expected.text, result.text);
}

// Escapes are doubled here, once for C++ and once for the line itself. In the third case the line
// holds "17 \"x\\", which must parse to 17 "x\.
INSTANTIATE_TEST_SUITE_P(Lines, GoodResultTest,
                         ::testing::Values(Good{"AT_RESULT PASS \"17 88\" \"DVBT\\n\"", {"PASS", "17 88", "DVBT\n"}},
                                           Good{"AT_RESULT FAIL \"17 0\" \"\"", {"FAIL", "17 0", ""}},
                                           Good{"AT_RESULT MALFORMED \"17 \\\"x\\\\\" \"not a number: \\x01\\t\"",
                                                {"MALFORMED", "17 \"x\\", "not a number: \x01\t"}},
                                           Good{"AT_RESULT PASS \"a \\\" b\" \"c\\r\\nd\"",
                                                {"PASS", "a \" b", "c\r\nd"}}));

// Near misses of a good line: missing fields, an open quote, trailing words, an unknown escape, \x
// with one digit, no blank between the quoted fields and a leading blank.
TEST(ResultLineTest, RefusesOtherLines) {
    const char* lines[] = {"",
                           "KRSTART",
                           "AT_RESULT",
                           "AT_RESULT PASS",
                           "AT_RESULT PASS \"17 1\"",
                           "AT_RESULT PASS \"17 1\" \"unterminated",
                           "AT_RESULT PASS \"17 1\" \"x\" trailing",
                           "AT_RESULT PASS \"17 1\" \"bad \\q escape\"",
                           "AT_RESULT PASS \"17 1\" \"bad \\x4\"",
                           "AT_RESULT PASS \"17 1\"\"x\"",
                           " AT_RESULT PASS \"17 1\" \"x\""};
    for (const char* line : lines) {
        ResultLine result;
        EXPECT_FALSE(parseResultLine(line, &result)) << line;
    }
}

TEST(ResultLineTest, ReadsTheAgentsLineForALostResult) {
    LostLine lost;
    ASSERT_TRUE(parseLostLine("AT_LOST \"17 4 9\" \"write: No space left on device\\n\"", &lost));
    EXPECT_EQ("17 4 9", lost.echo);
    EXPECT_EQ("write: No space left on device\n", lost.reason);
    ASSERT_TRUE(parseLostLine("AT_LOST \"a \\\"b\\\\\" \"\\x01\\t\"", &lost));
    EXPECT_EQ("a \"b\\", lost.echo);
    EXPECT_EQ("\x01\t", lost.reason);
    for (const char* line : {"AT_LOST", "AT_LOST \"17 8\"", "AT_LOST \"17 8\" \"x\" more", "AT_LOST \"17 8\" \"\\q\"",
                             "AT_RESULT PASS \"17 8\" \"\"", " AT_LOST \"17 8\" \"x\""}) {
        EXPECT_FALSE(parseLostLine(line, &lost)) << line;
    }
    ResultLine result;
    EXPECT_FALSE(parseResultLine("AT_LOST \"17 8\" \"x\"", &result));
}

}  // namespace
}  // namespace atctl
