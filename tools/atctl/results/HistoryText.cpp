/*
 * Renders runs and test histories that are already computed, as an aligned table or as a JSON
 * object. The table takes one pass to find the width of the widest strip and a second to print,
 * with a heading for each stretch of tests on one TV. The JSON carries the same figures unrounded,
 * plus the details of each run.
 */
#include "HistoryText.h"

namespace atctl::results {

namespace {

std::string failingSince(const TestHistory& test) {
    if (!test.failing) return "";
    return "failing since run " + std::to_string(test.failingSinceRun) + " (" + dateText(test.failingSinceMs) + ")";
}

}  // namespace

void printHistory(FILE* out, const std::vector<StoredRun>& runs, const std::vector<TestHistory>& tests) {
    if (runs.empty()) {
        fprintf(out, "no runs recorded\n");
        return;
    }
    // front() and back() need at least one run, which the return above ensures.
    fprintf(out, "%zu runs, %lld (%s) to %lld (%s)\n", runs.size(), runs.front().id,
            dateText(runs.front().startMs).c_str(), runs.back().id, dateText(runs.back().startMs).c_str());
    // The minimum leaves room for the RUNS heading when the strips are short.
    size_t width = 5;
    for (const TestHistory& test : tests) width = std::max(width, test.strip.size());
    std::string tv;
    for (const TestHistory& test : tests) {
        // The address test gives the first row a heading even if its TV name is empty. Tests of
        // one TV must stand together, or its heading is repeated.
        if (&test == &tests.front() || test.tv != tv) {
            tv = test.tv;
            fprintf(out, "\nTV %s\n  %-*s  PASS  MEDIAN    LAST  TEST\n", tv.c_str(), int(width), "RUNS");
        }
        std::string notes = test.flaky ? "  flaky (" + std::to_string(test.flips) + " flips)" : "";
        if (test.failing) notes += "  " + failingSince(test);
        // A test that never ran has no rate, which 0% would misstate.
        const std::string rate = test.ran == 0 ? "-" : std::to_string(int(test.passRate * 100 + 0.5)) + "%";
        // The rate is rounded to the nearest whole percent: 0.666 becomes 66.6, plus 0.5 is 67.1,
        // cut to 67%. Four columns hold up to "100%".
        fprintf(out, "  %-*s  %4s  %5.2fs  %5.2fs  %s%s\n", int(width), test.strip.c_str(), rate.c_str(),
                test.medianSeconds, test.lastSeconds, test.name.c_str(), notes.c_str());
    }
}

// A negative end time or exit status becomes JSON null, so a script can tell a missing value from
// exit status 0.
nlohmann::json runJson(const StoredRun& run) {
    return {{"id", run.id},
            {"tv", run.tv},
            {"startMs", run.startMs},
            {"endMs", run.endMs < 0 ? nlohmann::json() : nlohmann::json(run.endMs)},
            {"plans", run.plans},
            {"shuffled", run.shuffled},
            {"seed", run.seed},
            {"repeat", run.repeat},
            {"forever", run.forever},
            {"untilFail", run.untilFail},
            {"exitStatus", run.exitStatus < 0 ? nlohmann::json() : nlohmann::json(run.exitStatus)},
            {"version", run.version}};
}

nlohmann::json historyJson(const std::vector<StoredRun>& runs, const std::vector<TestHistory>& tests) {
    // Both keys start as arrays, so an empty history gives [] and not null.
    nlohmann::json out = {{"runs", nlohmann::json::array()}, {"tests", nlohmann::json::array()}};
    for (const StoredRun& run : runs) out["runs"].push_back(runJson(run));
    for (const TestHistory& test : tests) {
        // Stays JSON null unless the test is failing now.
        nlohmann::json since;
        if (test.failing) since = {{"run", test.failingSinceRun}, {"startMs", test.failingSinceMs}};
        out["tests"].push_back({{"tv", test.tv},
                                {"plan", test.plan},
                                {"name", test.name},
                                {"strip", test.strip},
                                {"ran", test.ran},
                                {"passed", test.passed},
                                {"passRate", test.passRate},
                                {"medianSeconds", test.medianSeconds},
                                {"lastSeconds", test.lastSeconds},
                                {"failingSince", since},
                                {"flips", test.flips},
                                {"flaky", test.flaky}});
    }
    return out;
}

}  // namespace atctl::results
