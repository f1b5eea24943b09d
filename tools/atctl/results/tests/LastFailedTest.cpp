// --last-failed against a real SQLite history: the tests that did not pass
// in the last run of the same plans on the same TV, all when there is none.
#include "LastFailed.h"
#include "StoreCase.h"

namespace atctl::results::test {
namespace {

PlanEntry test(const std::string& name) {
    PlanEntry entry;
    entry.name = name;
    entry.plan = "nightly";
    entry.command = "17 8";
    return entry;
}

std::vector<std::string> names(const std::vector<PlanEntry>& tests) {
    std::vector<std::string> out;
    for (const PlanEntry& t : tests) out.push_back(t.name);
    return out;
}

TEST(LastFailed, ChoosesWhatDidNotPassInTheLastRunOfThePlansOnTheTv) {
    FreshDatabase db(Engine::Sqlite);
    std::string error;
    std::unique_ptr<ResultStore> store = ResultStore::open(db.target(), &error);
    ASSERT_NE(nullptr, store) << error;
    const auto addRun = [&](const RunStart& start, const std::vector<TestRecord>& records) {
        long long id = 0;
        ASSERT_TRUE(store->addRun(start, "0.1.0", &id, &error)) << error;
        for (const TestRecord& r : records) ASSERT_TRUE(store->addResult(id, r, &error)) << error;
    };
    // An older run where everything failed, then the last one on tv1; the
    // other TV and the other plan have runs of their own after it.
    addRun(runStart("tv1"), {record("a", Outcome::Fail), record("b", Outcome::Fail), record("c", Outcome::Fail)});
    addRun(runStart("tv1"), {record("a", Outcome::Pass), record("b", Outcome::Timeout), record("c", Outcome::Pass, 1),
                             record("c", Outcome::Fail, 2)});
    addRun(runStart("tv2"), {record("a", Outcome::Fail)});
    addRun(runStart("tv1", {"other.plan"}), {record("a", Outcome::Fail)});

    const std::vector<PlanEntry> plan = {test("a"), test("b"), test("c"), test("d")};
    const struct {
        std::string tv;
        std::vector<std::string> chosen;
        std::string said;
    } cases[] = {
            // b timed out, c failed in its second round, d never ran.
            {"tv1", {"b", "c", "d"}, "--last-failed: 3 of 4 tests did not pass in run 2 ("},
            {"tv2", {"a", "b", "c", "d"}, "--last-failed: 4 of 4 tests did not pass in run 3 ("},
            {"tv3", {"a", "b", "c", "d"}, "--last-failed: no recorded run of these plans on tv3, running all 4 tests"},
    };
    for (const auto& c : cases) {
        std::vector<PlanEntry> chosen;
        std::string said;
        ASSERT_TRUE(lastFailed(*store, c.tv, {"nightly.plan"}, plan, &chosen, &said, &error)) << error;
        EXPECT_EQ(c.chosen, names(chosen)) << c.tv;
        EXPECT_EQ(0u, said.find(c.said)) << said;
    }
}

}  // namespace
}  // namespace atctl::results::test
