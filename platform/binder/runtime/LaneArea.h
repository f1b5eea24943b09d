// The shared area of a lane: a large payload in one copy.
//
// A payload sent on the socket is copied into the kernel, out of it, and
// then into the receiver's parcel. From kLaneAreaThreshold bytes on, the
// sender writes it once into the lane's area, shared memory that both ends
// map, and the message on the socket only says that it lies there: the
// receiver reads it in place, as a kernel driver's receiver reads the buffer
// the driver mapped for it. A call and its answer take turns in the one
// area, as a lane holds one call at a time, so that what one end writes is
// memory it has just read: with the two ends on two cores, the payload
// crosses between their caches once each way.
//
// What a peer can do with the area is bounded. It is sealed against
// resizing, so that no read of it can fault. Each end's mapping ends in a
// page of zeros of its own, so that a scan for a terminator stops there
// whatever the peer writes meanwhile, and no byte of it is read but those a
// message names, while the lane lasts. The peer can change the bytes while
// they are read: every read is bounded by the size the message gave, as for
// any data from a peer, and a caller copies its answer out at once.
#ifndef BINDER_LANEAREA_H
#define BINDER_LANEAREA_H

#include <stddef.h>
#include <stdint.h>

#include "Protocol.h"

namespace android {
namespace ipc {

// Smaller payloads go on the socket: below 2 KiB the area is no faster, and a
// lane that only ever carries small calls then never makes one
// (docs/binder-performance.md, "Large payloads in one copy").
constexpr size_t kLaneAreaThreshold = 2048;

// Made by whichever end first has a large payload to send, and sent to the
// other then; an end's alone once taken in.
class LaneArea {
public:
    LaneArea() = default;
    ~LaneArea();
    LaneArea(const LaneArea&) = delete;
    LaneArea& operator=(const LaneArea&) = delete;

    // The area, made and sent on `lane` (with sendmsg's `flags`) first if
    // neither end has made one; null when there is none, and the payload
    // goes on the socket.
    uint8_t* room(int lane, int flags);
    // Takes in the area the peer made, whose descriptor follows the LANE_AREA
    // header just read on `lane`. False when there is one already, or it
    // cannot be taken in.
    bool adopt(int lane);
    const uint8_t* data() const { return mMap; }

private:
    bool make(int lane, int flags);

    uint8_t* mMap = nullptr;    // the area, then a page of zeros
    bool mUnavailable = false;  // making it failed once: not tried on every call
};

// Sends `hdr` with `size` bytes of `data`: in the lane's area from the
// threshold on, else in the message. 0 or -errno.
int sendOnLane(int lane, MsgHeader hdr, const void* data, size_t size, LaneArea* area, int flags = 0);

// Receives the next call or answer on `lane` into `buf` (kMaxMessage bytes),
// taking the peer's area in on the way; `msg->data` then points into `buf`
// or into the area. False when the lane has ended, or the peer broke it: a
// message that does not parse, an area refused, data said to lie in an area
// never made or beyond its end.
bool receiveOnLane(int lane, uint8_t* buf, size_t cap, LaneArea* area, Message* msg);

}  // namespace ipc
}  // namespace android

#endif
