/*
 * Checks the report writers against fixed expected output: the console summary, a single printed
 * record, the JUnit XML and the JSON. Records are built by hand, so no test is really run and the
 * times are exact. Writers that print to a FILE* are pointed at a memory stream, and the text is
 * read back after the stream is closed. The JSON is parsed again before it is compared, so key
 * order and spacing do not matter there.
 */
#include "Report.h"

#include <stdio.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "JsonReport.h"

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

std::string captured(void (*print)(FILE*, const std::vector<TestRecord>&, bool), const std::vector<TestRecord>& rs,
                     bool soak) {
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    print(out, rs, soak);
    // The stream sets text and size on a flush or close, so neither may be read before this call.
    // Closing does not release the buffer; it stays the caller's to free, here after the copy.
    fclose(out);
    std::string result(text, size);
    free(text);
    return result;
}

TEST(ReportTest, SummarySaysOneTestInTheSingular) {
    EXPECT_EQ("1 test: 1 passed, 0 failed, 0 timed out or lost, 0 not run, 1.0 s\n",
              captured(printSummary, {record("a", "p", Outcome::Pass, 1.0)}, false));
    // Lost lands in the "timed out or lost" count and not in "failed", so the four counts add up
    // to the 3 tests. The time is the sum 1.0 + 1.5 + 0 = 2.5 s.
    EXPECT_EQ("3 tests: 0 passed, 1 failed, 1 timed out or lost, 1 not run, 2.5 s\n",
              captured(printSummary,
                       {record("a", "p", Outcome::Fail, 1.0), record("b", "p", Outcome::Lost, 1.5),
                        record("c", "p", Outcome::NotRun, 0)},
                       false));
}

TEST(ReportTest, ASoakSummaryCountsTheRunsOfEachTest) {
    const std::vector<TestRecord> runs = {
            record("hdmi", "p", Outcome::Pass, 1.0, 1), record("scan", "p", Outcome::Pass, 4.0, 1),
            record("scan", "p", Outcome::Timeout, 60.0, 2), record("hdmi", "p", Outcome::Pass, 1.0, 2)};
    // The table and the last line count a timeout differently. The scan row puts its timeout under
    // "failed" (2 runs, 1 passed, 1 failed, 4.0 + 60.0 = 64.0 s), but the total line has 0 failed
    // and 1 timed out or lost. Runs are grouped by test name although the input interleaves them.
    EXPECT_EQ(
            "  runs passed failed   seconds  test\n"
            "     2      2      0       2.0  hdmi\n"
            "     2      1      1      64.0  scan\n"
            "4 test runs: 3 passed, 0 failed, 1 timed out or lost, 0 not run, 66.0 s\n",
            captured(printSummary, runs, true));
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

TEST(ReportTest, JUnitHasASuitePerPlanAndADistinctCasePerRun) {
    TestRecord lost = record("scan", "night", Outcome::Lost, 2.0, 2);
    lost.result.text = "write failed";
    lost.result.console = {"ATV Scan Waiting Event..."};
    const std::vector<TestRecord> runs = {record("scan", "night", Outcome::Pass, 1.0, 1), lost,
                                          record("hdmi", "smoke", Outcome::NotRun, 0, 1)};
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    std::string error;
    ASSERT_TRUE(writeJUnit(out, runs, true, &error)) << error;
    fclose(out);
    const std::string xml(text, size);
    free(text);
    // A lost run counts as an error, not a failure, and a test that was not run counts as skipped.
    EXPECT_NE(std::string::npos, xml.find("<testsuites tests=\"3\" failures=\"0\" errors=\"1\" skipped=\"1\""));
    EXPECT_NE(std::string::npos, xml.find("<testsuite name=\"night\" tests=\"2\" failures=\"0\" errors=\"1\""));
    EXPECT_NE(std::string::npos, xml.find("<testsuite name=\"smoke\" tests=\"1\""));
    // Two runs of scan share plan and name, so the run number in the case name is what keeps them
    // apart.
    EXPECT_NE(std::string::npos, xml.find("<testcase name=\"scan (run 1)\" classname=\"night\""));
    // One search string spans the tag, the error and the console output, so their order and
    // indentation are checked too. The message joins the verdict and the command, and the console
    // line gains a newline.
    EXPECT_NE(std::string::npos, xml.find("<testcase name=\"scan (run 2)\" classname=\"night\" time=\"2\">\n"
                                          "      <error message=\"LOST: 17 8\">write failed</error>\n"
                                          "      <system-out>ATV Scan Waiting Event...\n</system-out>\n"));
}

TEST(ReportTest, JsonHasEveryFieldOfEachRunAndTheTotals) {
    TestRecord r = record("route", "smoke", Outcome::Fail, 1.25);
    r.result.text = "Error SYS route type\n\x01";
    r.result.console = {"get?", "serviceNum=3"};
    r.result.startEpochMs = 1766318584250;
    RunFacts facts;
    facts.plans = {"plans/smoke.plan"};
    facts.shuffled = true;
    facts.seed = 77;
    facts.rounds = 1;
    const nlohmann::json report = nlohmann::json::parse(jsonReport({r, record("x", "smoke", Outcome::Pass, 1)}, facts));
    const nlohmann::json& test = report["tests"][0];
    EXPECT_EQ("route", test["name"]);
    EXPECT_EQ("route", test["test"]);
    EXPECT_EQ("smoke", test["plan"]);
    EXPECT_EQ(1, test["run"]);
    EXPECT_EQ("17 8", test["command"]);
    EXPECT_EQ("FAIL", test["verdict"]);
    // The newline survives as it is, but the control byte 1 arrives as the four visible characters
    // \x01.
    EXPECT_EQ("Error SYS route type\n\\x01", test["text"]);
    EXPECT_EQ((nlohmann::json{"get?", "serviceNum=3"}), test["console"]);
    // The last three digits of the millisecond count, 250, must come back as the fraction .250.
    EXPECT_EQ("2025-12-21T12:03:04.250Z", test["start"]);
    EXPECT_DOUBLE_EQ(1.25, test["seconds"].get<double>());
    // The second record never had a start time set, which the report shows as null.
    EXPECT_EQ(nullptr, report["tests"][1]["start"]);
    // The totals cover both records: 1.25 + 1 = 2.25 seconds.
    EXPECT_EQ((nlohmann::json{{"tests", 2},
                              {"passed", 1},
                              {"failed", 1},
                              {"timed_out_or_lost", 0},
                              {"not_run", 0},
                              {"seconds", 2.25}}),
              report["totals"]);
    EXPECT_EQ((nlohmann::json{"plans/smoke.plan"}), report["plans"]);
    EXPECT_EQ(77, report["seed"]);
    EXPECT_EQ(1, report["rounds"]);
    // The seed is still 77 in the facts, yet it must be reported as null once the order is not
    // shuffled.
    facts.shuffled = false;
    EXPECT_EQ(nullptr, nlohmann::json::parse(jsonReport({r}, facts))["seed"]);
}

}  // namespace
}  // namespace atctl
