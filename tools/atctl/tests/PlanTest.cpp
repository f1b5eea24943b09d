#include "Plan.h"

#include <gtest/gtest.h>

namespace atctl {
namespace {

TEST(PlanTest, ReadsNamesCommandsTimeoutsAndComments) {
    const char* text =
        "# a plan\n"
        "\n"
        "hdmi   17 1 23      # the HDMI source\n"
        "17 8\n"
        "  scan-de 17  4  9 timeout=120\n"
        "neg 17 1 -5 +6\n";
    Plan plan;
    std::string error;
    ASSERT_TRUE(parsePlan(text, &plan, &error)) << error;
    ASSERT_EQ(4u, plan.entries.size());
    const struct {
        const char* name;
        const char* command;
        int line;
        int timeout;
    } expected[] = {{"hdmi", "17 1 23", 3, 0}, {"17 8", "17 8", 4, 0}, {"scan-de", "17 4 9", 5, 120},
                    {"neg", "17 1 -5 +6", 6, 0}};
    for (size_t i = 0; i < plan.entries.size(); i++) {
        EXPECT_EQ(expected[i].name, plan.entries[i].name) << i;
        EXPECT_EQ(expected[i].command, plan.entries[i].command) << i;
        EXPECT_EQ(expected[i].line, plan.entries[i].lineNumber) << i;
        EXPECT_EQ(expected[i].timeout, plan.entries[i].timeoutSeconds) << i;
    }
}

struct BadPlan {
    const char* text;
    const char* error;
};

class BadPlanTest : public ::testing::TestWithParam<BadPlan> {};

TEST_P(BadPlanTest, IsRefusedWithTheLine) {
    Plan plan;
    std::string error;
    EXPECT_FALSE(parsePlan(GetParam().text, &plan, &error));
    EXPECT_EQ(GetParam().error, error);
}

INSTANTIATE_TEST_SUITE_P(
    Plans, BadPlanTest,
    ::testing::Values(BadPlan{"# only a comment\n\n", "the plan holds no command"},
                      BadPlan{"17 8\nname 17\n", "line 2: expected TYPE CMD [P0 ... P15]"},
                      BadPlan{"name\n", "line 1: expected TYPE CMD [P0 ... P15]"},
                      BadPlan{"a 17 x\n", "line 1: not a command number: x"},
                      BadPlan{"a b 17 1\n", "line 1: not a command number: b"},
                      BadPlan{"17 2147483648\n", "line 1: not a command number: 2147483648"},
                      BadPlan{"17 1 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17\n",
                              "line 1: expected TYPE CMD [P0 ... P15]"},
                      BadPlan{"a 17 1 timeout=0\n", "line 1: bad time-out: timeout=0"},
                      BadPlan{"a 17 1 timeout=x\n", "line 1: bad time-out: timeout=x"}));

TEST(PlanTest, OneCommandFromWords) {
    PlanEntry entry;
    std::string error;
    ASSERT_TRUE(commandFromWords({"17", "4", "9"}, &entry, &error));
    EXPECT_EQ("17 4 9", entry.command);
    EXPECT_EQ("17 4 9", entry.name);
    EXPECT_FALSE(commandFromWords({"17"}, &entry, &error));
    EXPECT_FALSE(commandFromWords({"17", "0x1"}, &entry, &error));
}

}  // namespace
}  // namespace atctl
