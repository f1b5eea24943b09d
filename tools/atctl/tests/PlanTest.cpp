/*
 * Checks how plan text becomes entries: parsePlan() reads a string, loadPlan() a file, and
 * commandFromWords() a single command. A line holds an optional name, a type, a command, up to
 * sixteen parameters and an optional time-out. Type and command names are turned into numbers, and
 * an entry without a name is called by the resulting command. Refusals are compared as whole
 * messages, with the file and line where there is one.
 */
#include "Plan.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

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
            "neg 17 1 -5 +6\n"
            "dtv-count DIRECT GET_DTV_CHANNEL_NUMBER\n"
            "17 ATV_SCAN 9 timeout=60\n"
            "DIRECT 89 1\n";
    Plan plan;
    // The caller sets the plan's name and each entry receives it; the file name passed below
    // serves for messages.
    plan.name = "smoke";
    std::string error;
    ASSERT_TRUE(parsePlan(text, "smoke.plan", &plan, &error)) << error;
    const struct {
        const char* name;
        const char* command;
        int line;
        int timeout;
    } expected[] = {{"hdmi", "17 1 23", 3, 0},   {"17 8", "17 8", 4, 0},       {"scan-de", "17 4 9", 5, 120},
                    {"neg", "17 1 -5 +6", 6, 0}, {"dtv-count", "17 45", 7, 0}, {"17 4 9", "17 4 9", 8, 60},
                    {"17 89 1", "17 89 1", 9, 0}};
    // ASSERT, because the loop would otherwise index past the end of `expected`.
    ASSERT_EQ(sizeof expected / sizeof expected[0], plan.entries.size());
    for (size_t i = 0; i < plan.entries.size(); i++) {
        EXPECT_EQ(expected[i].name, plan.entries[i].name) << i;
        EXPECT_EQ(expected[i].command, plan.entries[i].command) << i;
        EXPECT_EQ(expected[i].line, plan.entries[i].lineNumber) << i;
        EXPECT_EQ(expected[i].timeout, plan.entries[i].timeoutSeconds) << i;
        EXPECT_EQ("smoke", plan.entries[i].plan) << i;
    }
}

struct BadPlan {
    const char* text;
    const char* error;
};

class BadPlanTest : public ::testing::TestWithParam<BadPlan> {};

TEST_P(BadPlanTest, IsRefusedWithTheFileAndLine) {
    Plan plan;
    std::string error;
    EXPECT_FALSE(parsePlan(GetParam().text, "p.plan", &plan, &error));
    EXPECT_EQ(GetParam().error, error);
}

// In `name 17` the first word is taken as the name, which leaves a type without a command.
// 2147483648 is one above the largest 32-bit int, and the long line has 17 parameters where 16 are
// allowed. Command names work for type 17 but not for 18, and a parameter has to be a number.
// Names must be unique within a plan, including those derived from the command, so `17 8` twice is
// refused at the second line.
INSTANTIATE_TEST_SUITE_P(
        Plans, BadPlanTest,
        ::testing::Values(
                BadPlan{"# only a comment\n\n", "p.plan: the plan holds no command"},
                BadPlan{"17 8\nname 17\n", "p.plan:2: expected TYPE CMD [P0 ... P15]"},
                BadPlan{"name\n", "p.plan:1: expected TYPE CMD [P0 ... P15]"},
                BadPlan{"a 17 x\n", "p.plan:1: not a command number or name: x (atctl --list shows the names)"},
                BadPlan{"a b 17 1\n", "p.plan:1: not a command type number or name: b"},
                BadPlan{"a 18 GET_INPUT_SOURCE\n", "p.plan:1: not a command number: GET_INPUT_SOURCE"},
                BadPlan{"a 17 1 HDMI\n", "p.plan:1: not a command number: HDMI"},
                BadPlan{"17 2147483648\n",
                        "p.plan:1: not a command number or name: 2147483648 (atctl --list shows the names)"},
                BadPlan{"17 1 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17\n", "p.plan:1: expected TYPE CMD [P0 ... P15]"},
                BadPlan{"a 17 1 timeout=0\n", "p.plan:1: bad time-out: timeout=0"},
                BadPlan{"a 17 1 timeout=x\n", "p.plan:1: bad time-out: timeout=x"},
                BadPlan{"a 17 1 timeout=5x\n", "p.plan:1: bad time-out: timeout=5x"},
                BadPlan{"a 17 8\nb 17 1\na 17 44\n",
                        "p.plan:3: a second test named a (the first is on line 1); reports would merge them"},
                BadPlan{"17 8\n17 8\n",
                        "p.plan:2: a second test named 17 8 (the first is on line 1); reports would merge them"}));

TEST(PlanTest, OneCommandFromWords) {
    PlanEntry entry;
    std::string error;
    ASSERT_TRUE(commandFromWords({"17", "4", "9"}, &entry, &error));
    EXPECT_EQ("17 4 9", entry.command);
    // Without a name of its own the entry is called by its command, as in a plan.
    EXPECT_EQ("17 4 9", entry.name);
    PlanEntry named;
    ASSERT_TRUE(commandFromWords({"DIRECT", "SET_SYS_ROUTE", "1"}, &named, &error)) << error;
    EXPECT_EQ("17 89 1", named.command);
    // A type alone is too short, hexadecimal is not accepted, and command names are
    // case-sensitive.
    EXPECT_FALSE(commandFromWords({"17"}, &entry, &error));
    EXPECT_FALSE(commandFromWords({"17", "0x1"}, &entry, &error));
    EXPECT_FALSE(commandFromWords({"17", "set_sys_route"}, &entry, &error));
}

TEST(PlanTest, LoadsAFileAndRefusesAFolderOrNothing) {
    char tmpl[] = "/tmp/atctl-plan-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    const std::string dir = tmpl;
    std::ofstream(dir + "/night.soak.plan") << "a 17 8\n";
    Plan plan;
    std::string error;
    ASSERT_TRUE(loadPlan(dir + "/night.soak.plan", &plan, &error)) << error;
    // The plan's name is the file name up to its first dot, so `.soak` is dropped as well as
    // `.plan`.
    EXPECT_EQ("night", plan.name);
    EXPECT_EQ("night", plan.entries[0].plan);
    // On Linux a folder can be opened for reading and fails only when read, so it needs a check
    // and a message of its own.
    EXPECT_FALSE(loadPlan(dir, &plan, &error));
    EXPECT_EQ(dir + " is a folder, not a plan", error);
    EXPECT_FALSE(loadPlan(dir + "/none.plan", &plan, &error));
    EXPECT_EQ("cannot read the plan " + dir + "/none.plan: No such file or directory", error);
    std::ofstream(dir + "/bad.plan") << "a 17 8\nb 17 x\n";
    EXPECT_FALSE(loadPlan(dir + "/bad.plan", &plan, &error));
    // The message carries the path as given to loadPlan(), not the plan's short name, followed by
    // the line number.
    EXPECT_EQ(dir + "/bad.plan:2: not a command number or name: x (atctl --list shows the names)", error);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace atctl
