/*
 * Checks which plan entries a run takes and in what order. selectTests filters the entries of all
 * plans by name patterns, and RoundOrder then deals out index orders, one for each round. The
 * order must be repeatable from its seed, since a failing shuffled run can only be replayed that
 * way.
 */
#include "Selection.h"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

namespace atctl {
namespace {

std::vector<std::string> names(const std::vector<PlanEntry>& entries) {
    std::vector<std::string> out;
    for (const PlanEntry& entry : entries) out.push_back(entry.name);
    return out;
}

TEST(SelectionTest, OnlyAndSkipTakeGlobPatternsOverAllPlansInOrder) {
    Plan smoke;
    Plan night;
    for (const char* name : {"hdmi", "atv-scan-de", "dtv-scan-de"}) smoke.entries.push_back({name, "17 8", "smoke"});
    for (const char* name : {"atv-scan-fr", "route-5"}) night.entries.push_back({name, "17 8", "night"});
    const std::vector<Plan> plans = {smoke, night};
    // An empty only list selects everything, and skip is applied on top of only: hdmi named in
    // both gives nothing. Matches keep plan order, whatever the order of the patterns.
    const struct {
        std::vector<std::string> only;
        std::vector<std::string> skip;
        std::vector<std::string> selected;
    } cases[] = {
            {{}, {}, {"hdmi", "atv-scan-de", "dtv-scan-de", "atv-scan-fr", "route-5"}},
            {{"atv-*"}, {}, {"atv-scan-de", "atv-scan-fr"}},
            {{"*-de", "route-?"}, {}, {"atv-scan-de", "dtv-scan-de", "route-5"}},
            {{}, {"*scan*"}, {"hdmi", "route-5"}},
            {{"*scan*"}, {"dtv-*"}, {"atv-scan-de", "atv-scan-fr"}},
            {{"hdmi"}, {"hdmi"}, {}},
            {{"[ar]*"}, {}, {"atv-scan-de", "atv-scan-fr", "route-5"}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.selected, names(selectTests(plans, c.only, c.skip)));
}

TEST(SelectionTest, PlainOrderUnlessShuffled) {
    // The seed 99 must have no effect while shuffling is off.
    RoundOrder plain(4, false, 99);
    EXPECT_EQ((std::vector<size_t>{0, 1, 2, 3}), plain.next());
    EXPECT_EQ((std::vector<size_t>{0, 1, 2, 3}), plain.next());
}

TEST(SelectionTest, OneSeedReplaysEveryRoundAndRoundsDiffer) {
    RoundOrder first(12, true, 1234);
    RoundOrder again(12, true, 1234);
    std::set<std::vector<size_t>> seen;
    for (int round = 0; round < 5; round++) {
        const std::vector<size_t> order = first.next();
        EXPECT_EQ(order, again.next()) << round;
        std::vector<size_t> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        // Sorted, the order must read 0 to 11, which proves that no test is dropped or repeated.
        for (size_t i = 0; i < sorted.size(); i++) ASSERT_EQ(i, sorted[i]) << "not a permutation";
        seen.insert(order);
    }
    // Five distinct orders show that each round is shuffled anew and not repeated.
    EXPECT_EQ(5u, seen.size());
    EXPECT_NE(RoundOrder(12, true, 1234).next(), RoundOrder(12, true, 1235).next());
}

// A seed printed by one build must replay on the next: the order is pinned.
TEST(SelectionTest, TheOrderOfASeedIsFixed) {
    EXPECT_EQ((std::vector<size_t>{4, 0, 1, 3, 2}), RoundOrder(5, true, 42).next());
}

}  // namespace
}  // namespace atctl
