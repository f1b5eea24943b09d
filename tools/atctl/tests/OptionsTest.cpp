/*
 * Checks how command-line arguments become options: values, defaults, paths and the words of each
 * refusal. The tests parse through one helper, which adds the program name and places fixed paths
 * under /root, so that prefix in a result shows that the path was mapped. Good command lines are
 * checked field by field, bad ones against the whole error text.
 */
#include "Options.h"

#include <gtest/gtest.h>

namespace atctl {
namespace {

// The mapping handed to the parser: "/Customer/testpipe" becomes "/root/Customer/testpipe".
std::string underRoot(const char* fixed) { return std::string("/root") + fixed; }

bool parse(std::vector<const char*> args, Options* options, std::string* error) {
    // The parser takes its arguments as main() does, with the program name first. The list is a
    // copy, so the caller's stays as it is.
    args.insert(args.begin(), "atctl");
    return parseOptions(int(args.size()), args.data(), underRoot, options, error);
}

TEST(OptionsTest, ReadsEveryOption) {
    Options o;
    std::string error;
    ASSERT_TRUE(parse({"--timeout",  "20",        "--wait",
                       "0",          "--junit",   "r.xml",
                       "--json",     "r.json",    "--console",
                       "c.txt",      "--only",    "atv-*,dtv-*",
                       "--skip",     "*-slow",    "--stop-on-fail",
                       "--repeat",   "3",         "--seed",
                       "4294967295", "--results", "postgresql://ci@db/results",
                       "--tv",       "tv1",       "--last-failed",
                       "a.plan",     "b.plan"},
                      &o, &error))
            << error;
    EXPECT_EQ(20, o.timeoutSeconds);
    // 0 is a valid wait, while a time-out of 0 is refused.
    EXPECT_EQ(0, o.reach.waitSeconds);
    EXPECT_EQ("r.xml", o.junit);
    EXPECT_EQ("r.json", o.json);
    EXPECT_EQ("c.txt", o.paths.console);
    // One value holds several patterns, split at the comma.
    EXPECT_EQ((std::vector<std::string>{"atv-*", "dtv-*"}), o.only);
    EXPECT_EQ((std::vector<std::string>{"*-slow"}), o.skip);
    EXPECT_TRUE(o.stopOnFail);
    EXPECT_EQ(3, o.repeat);
    // No option for shuffling is given above, so the seed alone turns it on.
    EXPECT_TRUE(o.seedGiven && o.shuffle);
    // The largest unsigned 32-bit number; one more is among the refused values below.
    EXPECT_EQ(4294967295u, o.seed);
    EXPECT_EQ("postgresql://ci@db/results", o.results);
    EXPECT_EQ("tv1", o.tv);
    EXPECT_TRUE(o.lastFailed);
    EXPECT_FALSE(o.noResults);
    EXPECT_EQ((std::vector<std::string>{"a.plan", "b.plan"}), o.words);
}

// The time-out a test gets when neither its line nor the command line names one.
TEST(OptionsTest, TheDefaultTimeoutIsFiveMinutesAndALineOrOptionOverridesIt) {
    Options o;
    std::string error;
    ASSERT_TRUE(parse({"a.plan"}, &o, &error)) << error;
    PlanEntry plain;
    PlanEntry own;
    own.timeoutSeconds = 60;
    // Neither the line nor the options name a time-out here, so the default holds; the line's own
    // 60 replaces it next, and the option's 7 further down.
    EXPECT_EQ(300, timeoutFor(plain, o));
    EXPECT_EQ(60, timeoutFor(own, o));
    Options given;
    ASSERT_TRUE(parse({"--timeout", "7", "a.plan"}, &given, &error)) << error;
    EXPECT_EQ(7, timeoutFor(plain, given));
    // Keeps the help text in step with the default checked above: changing one means changing
    // both.
    EXPECT_NE(std::string::npos, usageText().find("(default 300)"));
}

TEST(OptionsTest, PathsAreTheHostsOrOverTheLinkTheTvsOwn) {
    Options local;
    std::string error;
    ASSERT_TRUE(parse({"17", "8"}, &local, &error)) << error;
    EXPECT_EQ("/root/Customer/testpipe", local.paths.pipe);
    EXPECT_EQ("/root/Customer/autotest.log", local.paths.log);
    Options remote;
    ASSERT_TRUE(parse({"--via", "ssh root@tv1", "17", "8"}, &remote, &error)) << error;
    // Over a link the path is one on the TV, so it does not go through the mapping under /root.
    EXPECT_EQ("/Customer/testpipe", remote.paths.pipe);
    EXPECT_EQ("/Customer/autotest.log", remote.paths.log);
    EXPECT_EQ("ssh root@tv1", remote.reach.via);
    Options given;
    ASSERT_TRUE(parse({"--via", "sh -c", "--pipe", "/p", "--log", "/l", "17", "1", "-5"}, &given, &error)) << error;
    EXPECT_EQ("/p", given.paths.pipe);
    EXPECT_EQ("/l", given.paths.log);
    // After the first plain word a dash no longer starts an option, so a negative number reaches
    // the command as it is.
    EXPECT_EQ((std::vector<std::string>{"17", "1", "-5"}), given.words);
}

TEST(OptionsTest, HelpAndListNeedNoPlan) {
    // Each flag stands alone here, while "--timeout 5" alone is refused for want of a plan or
    // command.
    for (const char* flag : {"-h", "--help", "--list"}) {
        Options o;
        std::string error;
        EXPECT_TRUE(parse({flag}, &o, &error)) << flag << ": " << error;
        EXPECT_TRUE(o.help || o.list) << flag;
    }
}

struct BadArgs {
    std::vector<const char*> args;
    const char* error;
};

class BadOptionsTest : public ::testing::TestWithParam<BadArgs> {};

TEST_P(BadOptionsTest, AreRefusedByName) {
    Options o;
    std::string error;
    EXPECT_FALSE(parse(GetParam().args, &o, &error));
    // The whole message is compared, so a change of wording in the parser needs the same change in
    // the table.
    EXPECT_EQ(GetParam().error, error);
}

// Each row runs as a test of its own. The number rows cover trailing letters, zero, a sign, a
// leading blank and a fraction, so a value has to be a plain number from end to end. 4294967296 is
// one more than an unsigned 32-bit seed can hold and must be refused rather than wrap to 0. An
// option that is last and lacks its value is told apart from one given an empty value. The pairs
// that exclude each other are refused although each option is valid alone.
INSTANTIATE_TEST_SUITE_P(
        Args, BadOptionsTest,
        ::testing::Values(BadArgs{{"--timeout", "5x", "17", "8"}, "--timeout: not a number of seconds above 0: 5x"},
                          BadArgs{{"--timeout", "0", "17", "8"}, "--timeout: not a number of seconds above 0: 0"},
                          BadArgs{{"--timeout", "-3", "17", "8"}, "--timeout: not a number of seconds above 0: -3"},
                          BadArgs{{"--timeout", " 5", "17", "8"}, "--timeout: not a number of seconds above 0:  5"},
                          BadArgs{{"--wait", "1.5", "17", "8"}, "--wait: not a number of seconds: 1.5"},
                          BadArgs{{"--repeat", "0", "p"}, "--repeat: not a count of at least 1: 0"},
                          BadArgs{{"--seed", "4294967296", "p"},
                                  "--seed: not a number from 0 to 4294967295: 4294967296"},
                          BadArgs{{"--timeout"}, "--timeout needs a value"},
                          BadArgs{{"--junit", "", "p"}, "--junit: an empty value"},
                          BadArgs{{"--frobnicate", "p"}, "unknown option --frobnicate"},
                          BadArgs{{"-x", "p"}, "unknown option -x"},
                          BadArgs{{"--forever", "--repeat", "2", "p"}, "--forever and --repeat exclude each other"},
                          BadArgs{{"--results", "r.sqlite", "--no-results", "p"},
                                  "--results and --no-results exclude each other"},
                          BadArgs{{"--no-results", "--last-failed", "p"},
                                  "--last-failed reads the results history, which --no-results leaves out"},
                          BadArgs{{"--tv", "", "p"}, "--tv: an empty value"},
                          BadArgs{{"--timeout", "5"}, "no plan and no command given"}));

}  // namespace
}  // namespace atctl
