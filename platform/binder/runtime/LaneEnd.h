// One end of a lane, the direct connection the driver makes between a
// calling thread and a thread that serves a node's plain calls.
#ifndef BINDER_LANEEND_H
#define BINDER_LANEEND_H

#include <stdint.h>

#include <atomic>

namespace android {
namespace ipc {

struct LaneEnd {
    LaneEnd(int socket, uint64_t laneId) : fd(socket), id(laneId) {}
    // Closing ends the other side's wait at once. Safe to call more than once.
    void close();

    std::atomic<int> fd;
    const uint64_t id;
    uint32_t lastCall = 0;  // the number of the latest call on it; its owner's alone
};

}  // namespace ipc
}  // namespace android

#endif
