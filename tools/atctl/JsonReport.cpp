/*
 * Turns test records and run totals into pieces of one JSON document. kJsonHead opens the object
 * and its test list, jsonTest gives one element, and jsonTail closes the list and adds the members
 * about the whole run. No piece but a test's is valid JSON alone, so the brackets in the head and
 * the tail must be changed together.
 */
#include "JsonReport.h"

#include <time.h>

#include <nlohmann/json.hpp>

namespace atctl {

namespace {

// "2026-12-21T12:03:04.250Z"
std::string utcTime(long long epochMs) {
    const time_t seconds = time_t(epochMs / 1000);
    tm utc;
    char text[32];
    if (gmtime_r(&seconds, &utc) == nullptr || strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc) == 0) return "";
    char withMs[40];
    // The milliseconds are padded to three digits: 1050 gives "1970-01-01T00:00:01.050Z", not
    // ".50Z".
    snprintf(withMs, sizeof withMs, "%s.%03dZ", text, int(epochMs % 1000));
    return withMs;
}

// Test text is bytes and JSON strings are Unicode: printableBytes makes one of the other.
nlohmann::json testObject(const TestRecord& record, bool soak) {
    // Made an array at once, so that a test without console lines reports [] and not null.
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
    // A start of 0 means that none was noted; it becomes null instead of a time in 1970.
    test["start"] = record.result.startEpochMs > 0 ? nlohmann::json(utcTime(record.result.startEpochMs)) : nullptr;
    return test;
}

}  // namespace

const char kJsonHead[] = "{\n  \"tests\": [\n";

// dump without an indent escapes newlines inside strings, which keeps the object on one line.
std::string jsonTest(const TestRecord& record, bool soak) { return "    " + testObject(record, soak).dump(); }

// The final brace of the dump closes the object kJsonHead opened. The seed is null for an
// unshuffled run, since 0 could be a real seed.
std::string jsonTail(const Totals& totals, const RunFacts& facts) {
    nlohmann::json plans = nlohmann::json::array();
    for (const std::string& plan : facts.plans) plans.push_back(printableBytes(plan));
    const nlohmann::json rest = {{"totals",
                                  {{"tests", totals.tests},
                                   {"passed", totals.passed},
                                   {"failed", totals.failed},
                                   {"timed_out_or_lost", totals.errors},
                                   {"not_run", totals.notRun},
                                   {"seconds", totals.seconds}}},
                                 {"plans", plans},
                                 {"rounds", facts.rounds},
                                 {"seed", facts.shuffled ? nlohmann::json(facts.seed) : nlohmann::json(nullptr)}};
    // The rest of the run's object after the tests: its members without the opening brace.
    return "\n  ],\n" + rest.dump(2).substr(2);
}

}  // namespace atctl
