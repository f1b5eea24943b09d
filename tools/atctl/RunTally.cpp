/*
 * Keeps a running count of the run's results: each finished test run is added to the grand totals
 * and to those of its own test, and print turns both into the closing summary. The order of first
 * runs is kept in a list beside the map, because the map alone would give the tests sorted by key.
 */
#include "RunTally.h"

namespace atctl {

namespace {

std::string plural(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

void RunTally::testFinished(const TestRecord& record) {
    m_totals.add(record.result);
    // The plan is part of the key so that equal names in two plans are counted apart; print cuts
    // it off again at the first newline.
    const std::string key = record.entry.plan + "\n" + record.entry.name;
    auto test = m_perTest.find(key);
    if (test == m_perTest.end()) {
        m_order.push_back(key);
        test = m_perTest.emplace(key, Totals()).first;
    }
    test->second.add(record.result);
}

void RunTally::print(FILE* out, bool soak) const {
    if (soak) {
        fprintf(out, "%6s %6s %6s %12s %7s %9s  %s\n", "runs", "passed", "FAIL", "TIMEOUT/LOST", "NOT RUN", "seconds",
                "test");
        for (const std::string& key : m_order) {
            const Totals& test = m_perTest.at(key);
            fprintf(out, "%6d %6d %6d %12d %7d %9.1f  %s\n", test.tests, test.passed, test.failed, test.errors,
                    test.notRun, test.seconds, key.substr(key.find('\n') + 1).c_str());
        }
    }
    fprintf(out, "%s: %d passed, %d failed, %d timed out or lost, %d not run, %.1f s\n",
            plural(m_totals.tests, soak ? "test run" : "test", soak ? "test runs" : "tests").c_str(), m_totals.passed,
            m_totals.failed, m_totals.errors, m_totals.notRun, m_totals.seconds);
    fflush(out);
}

}  // namespace atctl
