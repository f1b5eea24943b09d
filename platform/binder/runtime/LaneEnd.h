// One end of a lane, the direct connection the driver makes between a
// calling thread and a thread that serves a node's plain calls.
#ifndef BINDER_LANEEND_H
#define BINDER_LANEEND_H

#include <stdint.h>

#include <atomic>

#include "LaneArea.h"

namespace android {
namespace ipc {

// Only the thread that owns the end touches its socket: another thread that
// lets the handle's last proxy go only marks it, so that no number is closed
// under the owner's feet. The driver ends the lane itself once it has the
// handle back; the same handle received again before that keeps it.
struct LaneEnd {
    LaneEnd(int socket, uint64_t laneId) : fd(socket), id(laneId) {}
    // Closing ends the other side's wait at once. Safe to call more than once.
    void close();

    std::atomic<int> fd;
    std::atomic<bool> handleGone{false};  // its handle's last proxy went
    const uint64_t id;
    uint32_t lastCall = 0;  // the number of the latest call on it; its owner's alone
    LaneArea area;          // its owner's alone
};

// The serving end of a lane, as its thread uses it. Idle means no call in
// flight and none for a while: a long call keeps its lane.
struct ServedLane {
    explicit ServedLane(int socket) : fd(socket) {}
    void callStarted() { inCall.store(true, std::memory_order_relaxed); }
    // Also when the lane starts, before its first call.
    void callEnded();
    bool idleFor(int64_t ns) const;

    const int fd;
    std::atomic<bool> inCall{false};
    std::atomic<int64_t> lastUsed{0};  // when the latest call ended, in ns of the coarse monotonic clock
};

}  // namespace ipc
}  // namespace android

#endif
