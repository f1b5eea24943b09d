#include "TestHistory.h"

#include <fnmatch.h>
#include <time.h>

#include <algorithm>
#include <map>
#include <tuple>

namespace atctl::results {

namespace {

bool ran(char mark) { return mark != '-'; }

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

void addResult(TestHistory* test, const StoredResult& result, const std::map<long long, const StoredRun*>& runs) {
    const char mark = verdictMark(result.verdict);
    test->strip += mark;
    if (!ran(mark)) return;
    const bool pass = mark == '.';
    const bool wasFailing = test->ran > 0 && test->failing;
    if (test->ran > 0 && wasFailing == pass) test->flips++;
    test->ran++;
    test->seconds.push_back(result.seconds);
    if (pass) {
        test->passed++;
        test->failing = false;
        return;
    }
    test->failures.push_back(result);
    if (!wasFailing) {
        test->failing = true;
        test->failingSinceRun = result.runId;
        const auto run = runs.find(result.runId);
        test->failingSinceMs = run == runs.end() ? result.startMs : run->second->startMs;
    }
}

}  // namespace

char verdictMark(const std::string& verdict) {
    if (verdict == "PASS") return '.';
    if (verdict == "FAIL") return 'F';
    if (verdict == "MALFORMED") return 'M';
    if (verdict == "TIMEOUT") return 'T';
    if (verdict == "LOST") return 'L';
    return '-';
}

std::vector<TestHistory> testHistories(const std::vector<StoredRun>& runs, const std::vector<StoredResult>& results,
                                       const std::string& glob) {
    std::map<long long, const StoredRun*> runById;
    for (const StoredRun& run : runs) runById[run.id] = &run;
    std::map<std::tuple<std::string, std::string, std::string>, TestHistory> tests;
    for (const StoredResult& result : results) {
        if (!glob.empty() && fnmatch(glob.c_str(), result.name.c_str(), 0) != 0) continue;
        const auto run = runById.find(result.runId);
        const std::string tv = run == runById.end() ? "" : run->second->tv;
        TestHistory& test = tests[{tv, result.plan, result.name}];
        test.tv = tv;
        test.plan = result.plan;
        test.name = result.name;
        addResult(&test, result, runById);
    }
    std::vector<TestHistory> all;
    for (auto& [key, test] : tests) {
        test.passRate = test.ran == 0 ? 0 : double(test.passed) / test.ran;
        test.medianSeconds = median(test.seconds);
        test.lastSeconds = test.seconds.empty() ? 0 : test.seconds.back();
        test.flaky = test.flips > 1;
        all.push_back(std::move(test));
    }
    return all;
}

std::string dateText(long long epochMs) {
    const time_t seconds = time_t(epochMs / 1000);
    struct tm utc {};
    gmtime_r(&seconds, &utc);
    char text[32];
    strftime(text, sizeof text, "%Y-%m-%d %H:%M", &utc);
    return text;
}

}  // namespace atctl::results
