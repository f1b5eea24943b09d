// The counts the driver keeps, counted again from what they count (see Node in Driver.h).
#include <string>

#include "Driver.h"

namespace binderd {

// Counts from mTxns and mLanes first, then compares with the stored numbers; returns the first
// mismatch as text, or an empty string when all agree. Call it between operations, when the counts
// and the maps have both been brought up to date.
std::string Driver::brokenInvariant() const {
    std::map<const Node*, size_t> txns;
    std::map<const Process*, size_t> served, held;
    for (const auto& [id, txn] : mTxns) txns[txn->target]++;
    for (const auto& [id, lane] : mLanes) {
        // A lane that is still opening holds one count on its node until the server answers: two
        // unfinished calls and one such lane make txns 3. An open lane holds none.
        if (!lane->open) {
            if (lane->node == nullptr) return "lane " + std::to_string(id) + " opens without a node";
            txns[lane->node]++;
        }
        served[lane->server]++;
        // A lane whose caller has gone still counts as served, but no longer as held.
        if (lane->caller != nullptr) held[lane->caller->proc]++;
    }
    for (const auto& [id, node] : mNodes) {
        auto it = txns.find(node.get());
        const size_t counted = it == txns.end() ? 0 : it->second;
        if (node->txns != counted) {
            return "node " + std::to_string(id) + ": txns " + std::to_string(node->txns) + ", counted " +
                   std::to_string(counted);
        }
    }
    for (const auto& [token, p] : mProcesses) {
        auto s = served.find(p.get());
        auto h = held.find(p.get());
        const size_t servedCounted = s == served.end() ? 0 : s->second;
        const size_t heldCounted = h == held.end() ? 0 : h->second;
        if (p->lanesServed != servedCounted || p->lanesHeld != heldCounted) {
            return "pid " + std::to_string(p->pid) + ": lanesServed " + std::to_string(p->lanesServed) + " (counted " +
                   std::to_string(servedCounted) + "), lanesHeld " + std::to_string(p->lanesHeld) + " (counted " +
                   std::to_string(heldCounted) + ")";
        }
    }
    return {};
}

}  // namespace binderd
