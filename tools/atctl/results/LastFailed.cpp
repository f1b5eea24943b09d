/*
 * Narrows a list of tests to those without a clean pass in the matching recorded run. The run's
 * results are folded into one verdict per plan and name, and the given tests are then checked
 * against it, keeping their order.
 */
#include "LastFailed.h"

#include <map>
#include <utility>

#include "TestHistory.h"

namespace atctl::results {

bool lastFailed(ResultStore& store, const std::string& tv, const std::vector<std::string>& plans,
                const std::vector<PlanEntry>& tests, std::vector<PlanEntry>* chosen, std::string* said,
                std::string* error) {
    StoredRun run;
    bool found = false;
    if (!store.lastRunOf(tv, plans, &run, &found, error)) return false;
    if (!found) {
        *chosen = tests;
        *said = "--last-failed: no recorded run of these plans on " + tv + ", running all " +
                std::to_string(tests.size()) + " tests";
        return true;
    }
    std::vector<StoredResult> results;
    if (!store.resultsOf({run}, &results, error)) return false;
    std::map<std::pair<std::string, std::string>, bool> passed;  // only PASS verdicts
    for (const StoredResult& result : results) {
        // emplace leaves an existing entry alone, so a failure sticks: PASS, FAIL, PASS gives
        // true, false, false.
        auto [at, added] = passed.emplace(std::make_pair(result.plan, result.name), true);
        at->second = at->second && result.verdict == "PASS";
    }
    chosen->clear();
    for (const PlanEntry& test : tests) {
        // Names are kept with bytes outside printable ASCII escaped.
        const auto result = passed.find({printableBytes(test.plan), printableBytes(test.name)});
        // A test with no entry is chosen too, since it has no result in that run.
        if (result == passed.end() || !result->second) chosen->push_back(test);
    }
    *said = "--last-failed: " + std::to_string(chosen->size()) + " of " + std::to_string(tests.size()) +
            " tests did not pass in run " + std::to_string(run.id) + " (" + dateText(run.startMs) + ")";
    return true;
}

}  // namespace atctl::results
