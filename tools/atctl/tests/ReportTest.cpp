#include "Report.h"

#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "ReportWriter.h"
#include "RunTally.h"

namespace atctl {
namespace {

// Fills only the fields the tests vary. The command is fixed at "17 8", which therefore turns up
// in the expected texts, while log text, console lines and start time keep their defaults until a
// test sets them.
TestRecord record(const char* name, const char* plan, Outcome outcome, double seconds, long long run = 1) {
    TestRecord r;
    r.entry.name = name;
    r.entry.plan = plan;
    r.entry.command = "17 8";
    r.result.outcome = outcome;
    r.result.seconds = seconds;
    r.run = run;
    return r;
}

std::string summary(const std::vector<TestRecord>& records, bool soak) {
    RunTally tally;
    for (const TestRecord& r : records) tally.testFinished(r);
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    tally.print(out, soak);
    fclose(out);
    std::string result(text, size);
    free(text);
    return result;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A folder of its own for the reports of one test.
class ReportFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/atctl-report-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        mDir = folder;
    }
    void TearDown() override { (void)!system(("rm -rf " + mDir).c_str()); }

    std::string junit() const { return mDir + "/r.xml"; }
    std::string json() const { return mDir + "/r.json"; }
    // The files in the folder, a temporary one left behind included.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        DIR* dir = opendir(mDir.c_str());
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] != '.' || strlen(entry->d_name) > 2) names.push_back(entry->d_name);
        }
        closedir(dir);
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string mDir;
};

TEST(ReportTest, SummarySaysOneTestInTheSingular) {
    EXPECT_EQ("1 test: 1 passed, 0 failed, 0 timed out or lost, 0 not run, 1.0 s\n",
              summary({record("a", "p", Outcome::Pass, 1.0)}, false));
    EXPECT_EQ("3 tests: 0 passed, 1 failed, 1 timed out or lost, 1 not run, 2.5 s\n",
              summary({record("a", "p", Outcome::Fail, 1.0), record("b", "p", Outcome::Lost, 1.5),
                       record("c", "p", Outcome::NotRun, 0)},
                      false));
}

TEST(ReportTest, ASoakSummaryCountsTheRunsOfEachTest) {
    const std::vector<TestRecord> runs = {
            record("hdmi", "p", Outcome::Pass, 1.0, 1),      record("scan", "p", Outcome::Pass, 4.0, 1),
            record("scan", "p", Outcome::Timeout, 60.0, 2),  record("hdmi", "p", Outcome::Pass, 1.0, 2),
            record("scan", "p", Outcome::Malformed, 3.0, 3), record("hdmi", "p", Outcome::NotRun, 0, 3),
            record("scan", "p", Outcome::AgentGone, 0, 4)};
    EXPECT_EQ(
            "  runs passed   FAIL TIMEOUT/LOST NOT RUN   seconds  test\n"
            "     3      2      0            0       1       2.0  hdmi\n"
            "     4      1      1            1       1      67.0  scan\n"
            "7 test runs: 3 passed, 1 failed, 1 timed out or lost, 2 not run, 69.0 s\n",
            summary(runs, true));
}

TEST(ReportTest, RecordShowsTheLogTextAndTheConsoleLines) {
    TestRecord r = record("atv-count", "p", Outcome::Pass, 1.0);
    // The newline that ends the log text must not give an extra empty "|" line in the output.
    r.result.text = "28\n";
    r.result.console = {"serviceNum=3"};
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    printRecord(out, r, true);
    fclose(out);
    EXPECT_EQ("PASS      atv-count (run 1)  (17 8, 1.0 s)\n          | 28\n          > serviceNum=3\n",
              std::string(text, size));
    free(text);
}

TEST_F(ReportFilesTest, JUnitHasASuitePerPlanAndADistinctCasePerRun) {
    TestRecord lost = record("scan", "night", Outcome::Lost, 2.0, 2);
    lost.result.text = "write failed";
    lost.result.console = {"ATV Scan Waiting Event..."};
    ReportWriter writer(junit(), "", true);
    std::string error;
    ASSERT_TRUE(writer.runStarted(RunStart(), &error)) << error;
    for (const TestRecord& r :
         {record("scan", "night", Outcome::Pass, 1.0, 1), record("hdmi", "smoke", Outcome::NotRun, 0, 1), lost}) {
        writer.testFinished(r);
    }
    ASSERT_TRUE(writer.written());
    const std::string xml = readAll(junit());
    EXPECT_NE(std::string::npos, xml.find("<testsuites tests=\"3\" failures=\"0\" errors=\"1\" skipped=\"1\""));
    EXPECT_NE(std::string::npos, xml.find("<testsuite name=\"night\" tests=\"2\" failures=\"0\" errors=\"1\""));
    EXPECT_NE(std::string::npos, xml.find("<testsuite name=\"smoke\" tests=\"1\""));
    // The cases of a plan stay together in its suite, whatever ran between them.
    EXPECT_NE(std::string::npos, xml.find("<testcase name=\"scan (run 1)\" classname=\"night\" time=\"1\">\n"
                                          "    </testcase>\n"
                                          "    <testcase name=\"scan (run 2)\" classname=\"night\" time=\"2\">\n"
                                          "      <error message=\"LOST: 17 8\">write failed</error>\n"
                                          "      <system-out>ATV Scan Waiting Event...\n</system-out>\n"))
            << xml;
    EXPECT_EQ((std::vector<std::string>{"r.xml"}), files());
}

TEST_F(ReportFilesTest, JsonHasEveryFieldOfEachRunAndTheTotals) {
    TestRecord r = record("route", "smoke", Outcome::Fail, 1.25);
    r.result.text = "Error SYS route type\n\x01";
    r.result.console = {"get?", "serviceNum=3"};
    r.result.startEpochMs = 1766318584250;
    RunStart start;
    start.plans = {"plans/smoke.plan"};
    start.shuffled = true;
    start.seed = 77;
    ReportWriter writer("", json(), true);
    std::string error;
    ASSERT_TRUE(writer.runStarted(start, &error)) << error;
    // Each count from its own outcomes, and each run's round as it ran.
    for (const TestRecord& each :
         {r, record("x", "smoke", Outcome::Pass, 1), record("x", "smoke", Outcome::Timeout, 1, 2),
          record("route", "smoke", Outcome::Lost, 1, 2), record("y", "smoke", Outcome::Lost, 1, 2),
          record("z", "smoke", Outcome::NotRun, 0, 2)}) {
        writer.testFinished(each);
    }
    const nlohmann::json report = nlohmann::json::parse(readAll(json()));
    const nlohmann::json& test = report["tests"][0];
    EXPECT_EQ("route (run 1)", test["name"]);
    EXPECT_EQ("route", test["test"]);
    EXPECT_EQ("smoke", test["plan"]);
    EXPECT_EQ(1, test["run"]);
    EXPECT_EQ("17 8", test["command"]);
    EXPECT_EQ("FAIL", test["verdict"]);
    EXPECT_EQ("Error SYS route type\n\\x01", test["text"]);
    EXPECT_EQ((nlohmann::json{"get?", "serviceNum=3"}), test["console"]);
    EXPECT_EQ("2025-12-21T12:03:04.250Z", test["start"]);
    EXPECT_DOUBLE_EQ(1.25, test["seconds"].get<double>());
    EXPECT_EQ(nullptr, report["tests"][1]["start"]);
    std::vector<long long> rounds;
    for (const nlohmann::json& each : report["tests"]) rounds.push_back(each["run"]);
    EXPECT_EQ((std::vector<long long>{1, 1, 2, 2, 2, 2}), rounds);
    EXPECT_EQ((nlohmann::json{{"tests", 6},
                              {"passed", 1},
                              {"failed", 1},
                              {"timed_out_or_lost", 3},
                              {"not_run", 1},
                              {"seconds", 5.25}}),
              report["totals"]);
    EXPECT_EQ((nlohmann::json{"plans/smoke.plan"}), report["plans"]);
    EXPECT_EQ(77, report["seed"]);
    EXPECT_EQ(2, report["rounds"]);

    ReportWriter unshuffled("", json(), false);
    ASSERT_TRUE(unshuffled.runStarted(RunStart(), &error)) << error;
    EXPECT_EQ(nullptr, nlohmann::json::parse(readAll(json()))["seed"]);
}

// A reader at any moment finds both reports whole, with every test run finished so far.
TEST_F(ReportFilesTest, BothReportsHoldEachTestRunAsItEnds) {
    ReportWriter writer(junit(), json(), true);
    std::string error;
    ASSERT_TRUE(writer.runStarted(RunStart(), &error)) << error;
    EXPECT_EQ(0u, nlohmann::json::parse(readAll(json()))["tests"].size());
    EXPECT_NE(std::string::npos, readAll(junit()).find("<testsuites tests=\"0\" "));
    for (int run = 1; run <= 3; run++) {
        writer.testFinished(record("a", "p", Outcome::Pass, 1, run));
        const nlohmann::json report = nlohmann::json::parse(readAll(json()));
        EXPECT_EQ(size_t(run), report["tests"].size());
        EXPECT_EQ(run, report["rounds"]);
        const std::string xml = readAll(junit());
        EXPECT_NE(std::string::npos, xml.find("<testcase name=\"a (run " + std::to_string(run) + ")\"")) << xml;
        EXPECT_EQ(0u, xml.rfind("<?xml"));
        EXPECT_EQ(xml.size() - strlen("</testsuites>\n"), xml.rfind("</testsuites>\n"));
    }
    EXPECT_EQ((std::vector<std::string>{"r.json", "r.xml"}), files());
}

TEST_F(ReportFilesTest, AReportThatCannotBeWrittenIsKnownAtTheStart) {
    std::string error;
    ReportWriter noFolder(mDir + "/no/r.xml", "", false);
    EXPECT_FALSE(noFolder.runStarted(RunStart(), &error));
    EXPECT_EQ("cannot write the report " + mDir + "/no/r.xml: No such file or directory", error);
    ReportWriter folder("", mDir, false);
    EXPECT_FALSE(folder.runStarted(RunStart(), &error));
    EXPECT_EQ("cannot write the report " + mDir + ": Is a directory", error);
    EXPECT_EQ(std::vector<std::string>{}, files());
}

}  // namespace
}  // namespace atctl
