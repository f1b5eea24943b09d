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
};

}  // namespace ipc
}  // namespace android

#endif
