// Plans as a test engineer writes them: named commands, several plans,
// selection, stopping at the first failure, and the values each test printed.
#include <nlohmann/json.hpp>

#include "AtctlWorld.h"

namespace koral::test {
namespace {

class AtctlPlanTest : public AtctlWorld {};

TEST_F(AtctlPlanTest, ListNamesEveryCommandWithWhatItChecks) {
    std::string output;
    // No agent is started: the list comes from atctl itself.
    EXPECT_EQ(0, atctl({"--list"}, &output));
    EXPECT_NE(std::string::npos, output.find("17 DIRECT    4  ATV_SCAN ")) << output;
    EXPECT_NE(std::string::npos, output.find("17 DIRECT   45  GET_DTV_CHANNEL_NUMBER ")) << output;
    // An exact count, so a command added to the list or dropped from it has to be changed here
    // too.
    EXPECT_EQ(36, occurrences(output, " DIRECT "));
}

TEST_F(AtctlPlanTest, NamedCommandsSeveralPlansAndSelection) {
    ASSERT_NO_FATAL_FAILURE(startAgent());
    // Mixes the ways to write a command: group and test by name, or the group by number and the
    // test by name.
    const std::string smoke = writeFile("smoke.plan",
                                        "route-dvbc  DIRECT SET_SYS_ROUTE 1\n"
                                        "route-now   17 GET_SYS_ROUTE\n"
                                        "slow-scan   DIRECT ATV_SCAN 9\n");
    const std::string extra = writeFile("extra.plan", "source DIRECT GET_INPUT_SOURCE\nroute-5 17 89 5\n");
    const std::string junit = dir() + "/r.xml";
    std::string output;
    // --only lets route-dvbc, route-now, source and route-5 through, and slow-scan matches neither
    // pattern. --skip then takes out route-5, which leaves three tests. Status 0 confirms it,
    // since route-5 would fail.
    EXPECT_EQ(0, atctl({"--junit", junit, "--only", "route-*,source", "--skip", "*-5", smoke, extra}, &output));
    // Matched as one text, which fixes the order, plan after plan, and the lines between the
    // tests. Names have become numbers: `DIRECT SET_SYS_ROUTE 1` is shown as 17 89 1.
    EXPECT_NE(std::string::npos, output.find("PASS      route-dvbc  (17 89 1, 1.0 s)\n          | E_ROUTE_DVBC\n"
                                             "PASS      route-now  (17 88, 1.0 s)\n          | DVBC\n"
                                             "PASS      source  (17 8, 1.0 s)\n          | 28\n"
                                             "3 tests: 3 passed"))
            << output;
    EXPECT_NE(std::string::npos, output.find("3 tests: 3 passed")) << output;
    const std::string xml = readFile(junit);
    // The suites count what was selected: 2 of the 3 lines of smoke.plan and 1 of the 2 of
    // extra.plan.
    EXPECT_NE(std::string::npos, xml.find("<testsuite name=\"smoke\" tests=\"2\"")) << xml;
    EXPECT_NE(std::string::npos, xml.find("<testsuite name=\"extra\" tests=\"1\"")) << xml;
    // A plan error anywhere stops the run before the first command.
    const std::string broken = writeFile("broken.plan", "ok 17 8\nbad DIRECT NO_SUCH_TEST\n");
    EXPECT_EQ(2, atctl({smoke, broken}, &output));
    // Comparing the whole output shows that no test of smoke.plan ran, although that plan is valid
    // and comes first. `:2` is the line within broken.plan.
    EXPECT_EQ("atctl: " + broken + ":2: not a command number or name: NO_SUCH_TEST (atctl --list shows the names)\n",
              output);
}

TEST_F(AtctlPlanTest, StopOnFailLeavesTheRestNotRun) {
    ASSERT_NO_FATAL_FAILURE(startAgent());
    const std::string plan = writeFile("p.plan", "unserved 17 1000\nroute-dvbt 17 89 0\n");
    std::string output;
    EXPECT_EQ(1, atctl({"--stop-on-fail", plan}, &output));
    EXPECT_NE(std::string::npos, output.find("FAIL      unserved  (17 1000, ")) << output;
    EXPECT_NE(std::string::npos,
              output.find("NOT RUN   route-dvbt  (17 89 0, 0.0 s)\n          | not run: stopped after unserved\n"))
            << output;
    // NOT RUN is only what atctl says; the agent's console shows that the command never reached
    // it.
    EXPECT_EQ(0, occurrences(readFile(consolePath()), "get command 17 89 0"));
}

TEST_F(AtctlPlanTest, TheConsoleLinesOfEachTestReachTheOutputAndTheReports) {
    ASSERT_NO_FATAL_FAILURE(startAgent());
    const std::string plan = writeFile("values.plan", "atv-count 17 44\ndtv-count 17 45\nroute-5 17 89 5\n");
    const std::string junit = dir() + "/r.xml";
    const std::string json = dir() + "/r.json";
    std::string output;
    // --console names the file in which atctl finds the lines printed by each test. Status 1 comes
    // from route-5.
    EXPECT_EQ(1, atctl({"--console", consolePath(), "--junit", junit, "--json", json, plan}, &output));
    EXPECT_NE(std::string::npos, output.find("PASS      atv-count  (17 44, 1.0 s)\n          > serviceNum=")) << output;
    EXPECT_NE(std::string::npos, output.find("PASS      dtv-count  (17 45, 1.0 s)\n          > serviceNum=")) << output;
    // The agent's own echo of the command is left out; only what the test printed is kept.
    EXPECT_EQ(std::string::npos, output.find("> get command")) << output;
    EXPECT_NE(std::string::npos, readFile(junit).find("<system-out>serviceNum=")) << readFile(junit);

    const nlohmann::json report = nlohmann::json::parse(readFile(json));
    // An ASSERT, because indexing a const json array past its end is undefined behaviour.
    ASSERT_EQ(3u, report["tests"].size());
    const nlohmann::json& count = report["tests"][0];
    EXPECT_EQ("atv-count", count["name"]);
    EXPECT_EQ("17 44", count["command"]);
    EXPECT_EQ("PASS", count["verdict"]);
    // One line exactly: the `get command` echo is missing from the report as well.
    ASSERT_EQ(1u, count["console"].size()) << count.dump();
    EXPECT_EQ(0u, count["console"][0].get<std::string>().find("serviceNum="));
    EXPECT_TRUE(count["start"].is_string());
    // A wide lower bound: the text output shows 1.0 s for this test, so a value near 0 would mean
    // that the time was not measured.
    EXPECT_GT(count["seconds"].get<double>(), 0.5);
    EXPECT_EQ("Error SYS route type\n", report["tests"][2]["text"]);
    EXPECT_EQ(3, report["totals"]["tests"]);
    EXPECT_EQ(1, report["totals"]["failed"]);
    // The braces build an array with one element, so this compares with a list of plans and not
    // with a bare string.
    EXPECT_EQ((nlohmann::json{plan}), report["plans"]);
    // The run was not shuffled, so the seed is JSON null, which compares equal to nullptr.
    EXPECT_EQ(nullptr, report["seed"]);
}

}  // namespace
}  // namespace koral::test
