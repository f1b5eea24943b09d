// One end of a lane, the direct connection the driver makes between a
// calling thread and a thread that serves a node's plain calls.
#ifndef BINDER_LANEEND_H
#define BINDER_LANEEND_H

#include <stdint.h>

#include <atomic>
#include <mutex>

namespace android {
namespace ipc {

// Only the thread that owns the end closes it; others shut it down, so that
// its number is never closed under the owner's feet, nor reused meanwhile.
struct LaneEnd {
    LaneEnd(int socket, uint64_t laneId) : fd(socket), id(laneId) {}
    // Closing ends the other side's wait at once. Safe to call more than once.
    void close();
    // Ends the lane for both sides; the owner closes its end when it next looks.
    void shutdown();
    bool isShut() const { return shut.load(std::memory_order_relaxed); }

    std::atomic<int> fd;
    std::atomic<bool> shut{false};
    std::mutex lock;  // between close and shutdown
    const uint64_t id;
    uint32_t lastCall = 0;  // the number of the latest call on it; its owner's alone
};

// The serving end of a lane, as its thread uses it.
struct ServedLane {
    explicit ServedLane(int socket) : fd(socket) {}
    void markUsed();
    bool idleFor(int64_t ns) const;

    const int fd;
    std::atomic<int64_t> lastUsed{0};  // in ns of the coarse monotonic clock
};

}  // namespace ipc
}  // namespace android

#endif
