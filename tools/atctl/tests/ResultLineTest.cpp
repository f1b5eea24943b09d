#include "ResultLine.h"

#include <gtest/gtest.h>

namespace atctl {
namespace {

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

INSTANTIATE_TEST_SUITE_P(
    Lines, GoodResultTest,
    ::testing::Values(Good{"AT_RESULT PASS \"17 88\" \"DVBT\\n\"", {"PASS", "17 88", "DVBT\n"}},
                      Good{"AT_RESULT FAIL \"17 0\" \"\"", {"FAIL", "17 0", ""}},
                      Good{"AT_RESULT MALFORMED \"17 \\\"x\\\\\" \"not a number: \\x01\\t\"",
                           {"MALFORMED", "17 \"x\\", "not a number: \x01\t"}},
                      Good{"AT_RESULT PASS \"a \\\" b\" \"c\\r\\nd\"", {"PASS", "a \" b", "c\r\nd"}}));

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

}  // namespace
}  // namespace atctl
