/*
 * Filters the tests by name and gives the order of each round. RoundOrder deals in indexes, so the
 * caller's list of tests is never moved. Each shuffled round continues the random sequence of the
 * one before, so replaying a seed needs the same count and the same number of calls to next().
 */
#include "Selection.h"

#include <fnmatch.h>
#include <time.h>
#include <unistd.h>

#include <numeric>

namespace atctl {

namespace {

bool matchesAny(const std::string& name, const std::vector<std::string>& patterns) {
    for (const std::string& pattern : patterns) {
        // With no flags set, `*` also matches a slash or a leading dot; the pattern must cover the
        // whole name.
        if (fnmatch(pattern.c_str(), name.c_str(), 0) == 0) return true;
    }
    return false;
}

}  // namespace

std::vector<PlanEntry> selectTests(const std::vector<Plan>& plans, const std::vector<std::string>& only,
                                   const std::vector<std::string>& skip) {
    std::vector<PlanEntry> selected;
    for (const Plan& plan : plans) {
        for (const PlanEntry& entry : plan.entries) {
            if (!only.empty() && !matchesAny(entry.name, only)) continue;
            // A test that matches both lists is left out.
            if (matchesAny(entry.name, skip)) continue;
            selected.push_back(entry);
        }
    }
    return selected;
}

RoundOrder::RoundOrder(size_t count, bool shuffle, uint32_t seed)
    : m_count(count), m_shuffle(shuffle), m_random(seed) {}

std::vector<size_t> RoundOrder::next() {
    std::vector<size_t> order(m_count);
    // Starting from 0, 1, 2, ... in every round makes a permutation depend on the generator alone,
    // not on the round before.
    std::iota(order.begin(), order.end(), 0);
    if (!m_shuffle) return order;
    // Fisher-Yates on the generator's raw output: std::shuffle's use of it is
    // the library's own and may differ between builds.
    for (size_t i = m_count; i > 1; i--) std::swap(order[i - 1], order[m_random() % i]);
    return order;
}

uint32_t freshSeed() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return uint32_t(ts.tv_nsec) ^ uint32_t(ts.tv_sec) ^ (uint32_t(getpid()) << 16);
}

}  // namespace atctl
