// atctl against a running agent, and without one.
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "AgentTest.h"

namespace koral::test {
namespace {

class AtctlTest : public AgentTest {
protected:
    // The variable set in front applies to this one command and lets atctl find the pipe and the
    // log under the test's root. mRoot must exist before the call.
    std::string atctl(const std::string& args) {
        return "KORAL_ROOT=" + mRoot->dir() + " " + atctlProgram() + " " + args;
    }
};

TEST_F(AtctlTest, PlanWithAFailureExitsOneAndWritesAJUnitReport) {
    ASSERT_NO_FATAL_FAILURE(startServing("{}"));
    const std::string plan = mWorld->dir() + "/smoke.plan";
    const std::string junit = mWorld->dir() + "/report.xml";
    // The temporary stream closes at the end of the statement, so the plan is complete before
    // atctl reads it. The third test has no name and is reported under its command; the last sets
    // a timeout of its own.
    std::ofstream(plan) << "# a short plan\n"
                           "source     17 8\n"
                           "route-5    17 89 5   # deliberate\n"
                           "17 0\n"
                           "atv-count  17 44 timeout=20\n";
    std::string output;
    EXPECT_EQ(1, runProgram(atctl("--junit " + junit + " " + plan), &output)) << output;
    EXPECT_NE(std::string::npos, output.find("PASS      source  (17 8, ")) << output;
    EXPECT_NE(std::string::npos, output.find("          | 28\n")) << output;
    EXPECT_NE(std::string::npos, output.find("FAIL      route-5  (17 89 5, ")) << output;
    EXPECT_NE(std::string::npos, output.find("          | Error SYS route type\n")) << output;
    EXPECT_NE(std::string::npos, output.find("FAIL      17 0  (17 0, ")) << output;
    // source and atv-count pass, route-5 and 17 0 fail: 2 and 2 of 4.
    EXPECT_NE(std::string::npos, output.find("4 tests: 2 passed, 2 failed, 0 timed out or lost, 0 not run, ")) << output;

    // The console checks above have already run, so a skip loses only the XML part.
    if (system("command -v python3 >/dev/null") != 0) GTEST_SKIP() << "no python3 to read the JUnit report";
    // Prints one line for the suite, then one per test case with its name, its child tags and the
    // stripped failure text.
    const std::string reader =
        "python3 -c \"import sys, xml.etree.ElementTree as E; r = E.parse(sys.argv[1]).getroot(); "
        "s = r.find('testsuite'); "
        "print(r.tag, s.get('name'), s.get('tests'), s.get('failures'), s.get('errors'), s.get('skipped')); "
        "[print(c.get('name'), [x.tag for x in c], (c.findtext('failure') or '').strip()) "
        "for c in s.findall('testcase')]\" ";
    std::string parsed;
    ASSERT_EQ(0, runProgram(reader + junit, &parsed)) << parsed;
    // The suite is named after the plan file without its extension. A pass with log text carries
    // it in system-out, and one without has no children. 17 0 fails with an empty log text, so the
    // report supplies a reason.
    EXPECT_EQ("testsuites smoke 4 2 0 0\n"
              "source ['system-out'] \n"
              "route-5 ['failure'] Error SYS route type\n"
              "17 0 ['failure'] not served by the agent\n"
              "atv-count [] \n",
              parsed);
}

TEST_F(AtctlTest, OneCommandThatPassesExitsZero) {
    ASSERT_NO_FATAL_FAILURE(startServing("{}"));
    std::string output;
    EXPECT_EQ(0, runProgram(atctl("17 89 0"), &output)) << output;
    EXPECT_NE(std::string::npos, output.find("PASS      17 89 0  (17 89 0, ")) << output;
    EXPECT_NE(std::string::npos, output.find("1 test: 1 passed, 0 failed, 0 timed out or lost, 0 not run, ")) << output;
}

// Without an agent there is nothing to wait for: a clear error at once.
TEST_F(AtctlTest, ClearErrorsWithoutAnAgent) {
    // mkdtemp writes the final name into this array, so it cannot be a pointer to a literal.
    char tmpl[] = "/tmp/atctl-noagent-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    mRoot = std::make_unique<AgentRoot>(tmpl, kTestCmdline);
    // A log is present, so the missing pipe is the only thing to complain about.
    std::ofstream(mRoot->path("/Customer/autotest.log")) << "\n*KR*\nKRSTART\n%%KR%%\n";
    std::string output;
    EXPECT_EQ(3, runProgram(atctl("17 8"), &output));
    // Position 0: the error must be the first thing printed.
    EXPECT_EQ(0u, output.find("atctl: no command pipe at " + mRoot->path("/Customer/testpipe"))) << output;
    // Now the pipe exists but nobody has it open for reading, which gets a message of its own with
    // the same exit status.
    ASSERT_EQ(0, mkfifo(mRoot->path("/Customer/testpipe").c_str(), 0600));
    output.clear();
    EXPECT_EQ(3, runProgram(atctl("17 8"), &output));
    EXPECT_EQ(0u, output.find("atctl: no agent is reading " + mRoot->path("/Customer/testpipe") + "\n")) << output;
    const std::string plan = std::string(tmpl) + "/bad.plan";
    std::ofstream(plan) << "ok 17 8\nbad 17 x\n";
    output.clear();
    // Status 2 rather than 3, though there is still no agent: the bad line is reported before the
    // pipe matters. Comparing the whole output also shows that the valid first line was not run.
    EXPECT_EQ(2, runProgram(atctl(plan), &output));
    EXPECT_EQ("atctl: " + plan + ":2: not a command number or name: x (atctl --list shows the names)\n", output);
    std::filesystem::remove_all(tmpl);
}

}  // namespace
}  // namespace koral::test
