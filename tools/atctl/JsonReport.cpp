/*
 * Builds the JSON report in memory from the test records and the facts of the run, then writes it
 * to an open file. jsonReport makes one object per record, adds the totals from countOutcomes and
 * returns indented text; writeJson sends that text out in one piece.
 */
#include "JsonReport.h"

#include <errno.h>
#include <string.h>
#include <time.h>

#include <nlohmann/json.hpp>

namespace atctl {

namespace {

// "2026-12-21T12:03:04.250Z"
std::string utcTime(long long epochMs) {
    // Splits the time into whole seconds and a remainder that is added after formatting, since
    // strftime has no milliseconds: 1500 becomes 1970-01-01T00:00:01.500Z. The remainder is padded
    // to three digits, so 5 ms reads .005.
    const time_t seconds = time_t(epochMs / 1000);
    tm utc;
    char text[32];
    // A time that cannot be converted or formatted gives an empty string.
    if (gmtime_r(&seconds, &utc) == nullptr || strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc) == 0) return "";
    char withMs[40];
    snprintf(withMs, sizeof withMs, "%s.%03dZ", text, int(epochMs % 1000));
    return withMs;
}

// Test text is bytes and JSON strings are Unicode: printableBytes makes one of the other.
nlohmann::json testObject(const TestRecord& record, bool soak) {
    nlohmann::json console = nlohmann::json::array();
    for (const std::string& line : record.result.console) console.push_back(printableBytes(line));
    nlohmann::json test = {{"name", printableBytes(runName(record, soak))},
                           {"test", printableBytes(record.entry.name)},
                           {"plan", printableBytes(record.entry.plan)},
                           {"run", record.run},
                           {"command", record.entry.command},
                           {"verdict", outcomeName(record.result.outcome)},
                           {"text", printableBytes(record.result.text)},
                           {"console", console},
                           {"seconds", record.result.seconds}};
    // A start of 0 is the default of a result that was never run; it becomes null instead of a
    // date in 1970.
    test["start"] = record.result.startEpochMs > 0 ? nlohmann::json(utcTime(record.result.startEpochMs)) : nullptr;
    return test;
}

}  // namespace

std::string jsonReport(const std::vector<TestRecord>& records, const RunFacts& facts) {
    const Totals totals = countOutcomes(records);
    nlohmann::json tests = nlohmann::json::array();
    for (const TestRecord& record : records) tests.push_back(testObject(record, facts.soak));
    nlohmann::json plans = nlohmann::json::array();
    for (const std::string& plan : facts.plans) plans.push_back(printableBytes(plan));
    // The seed is null unless the run was shuffled, so a real seed of 0 can be told from no
    // shuffling.
    const nlohmann::json report = {{"tests", tests},
                                   {"totals",
                                    {{"tests", totals.tests},
                                     {"passed", totals.passed},
                                     {"failed", totals.failed},
                                     {"timed_out_or_lost", totals.errors},
                                     {"not_run", totals.notRun},
                                     {"seconds", totals.seconds}}},
                                   {"plans", plans},
                                   {"rounds", facts.rounds},
                                   {"seed", facts.shuffled ? nlohmann::json(facts.seed) : nlohmann::json(nullptr)}};
    return report.dump(2) + "\n";
}

bool writeJson(FILE* file, const std::vector<TestRecord>& records, const RunFacts& facts, std::string* error) {
    const std::string text = jsonReport(records, facts);
    // stdio may hold the bytes back, so a full disk can show only at the flush; both calls must
    // succeed. The file stays open for the caller to close.
    if (fwrite(text.data(), 1, text.size(), file) != text.size() || fflush(file) != 0) {
        *error = std::string("cannot write the JSON report: ") + strerror(errno);
        return false;
    }
    return true;
}

}  // namespace atctl
