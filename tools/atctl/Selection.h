// Which tests run and in what order: --only and --skip by glob patterns of
// names, and a shuffled order per round that one seed replays.
#ifndef ATCTL_SELECTION_H
#define ATCTL_SELECTION_H

#include <stdint.h>

#include <random>
#include <string>
#include <vector>

#include "Plan.h"

namespace atctl {

// The tests of all plans, in order, whose names match one of `only` (all when
// it is empty) and none of `skip`.
std::vector<PlanEntry> selectTests(const std::vector<Plan>& plans, const std::vector<std::string>& only,
                                   const std::vector<std::string>& skip);

// The order of each round. Without shuffling the plan's order; with it, each
// round a new permutation drawn from one generator seeded once, so the same
// seed gives the same rounds on every machine.
class RoundOrder {
public:
    RoundOrder(size_t count, bool shuffle, uint32_t seed);
    std::vector<size_t> next();

private:
    size_t m_count;
    bool m_shuffle;
    std::mt19937 m_random;
};

// A seed for a run that names none.
uint32_t freshSeed();

}  // namespace atctl

#endif
