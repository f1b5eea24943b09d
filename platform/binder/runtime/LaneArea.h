// The shared areas of a lane: a large payload in one copy.
//
// A payload sent on the socket is copied into the kernel, out of it, and
// then into the receiver's parcel. From kLaneAreaThreshold bytes on, the
// sender writes it once into an area of its own, shared memory that the peer
// maps read-only, and the message on the socket only says that it lies
// there: the receiver reads it in place, as a kernel driver's receiver reads
// the buffer the driver mapped for it.
//
// What a peer can do with its area is bounded. It is sealed against
// resizing, so that no read of it can fault, and against writable mappings
// but its owner's. The receiver's mapping ends in a page of zeros of its own,
// so that a scan for a terminator stops there whatever the peer writes
// meanwhile, and no byte of it is read but those a message names, while the
// lane lasts. The peer can change its bytes while they are read: every read
// is bounded by the size the message gave, as for any data from a peer.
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

// This end's area: made when first needed and sent to the peer then.
class OwnArea {
public:
    OwnArea() = default;
    ~OwnArea();
    OwnArea(const OwnArea&) = delete;
    OwnArea& operator=(const OwnArea&) = delete;

    // The area, made and sent on `lane` (with sendmsg's `flags`) first if
    // need be; null when there is none, and the payload goes on the socket.
    uint8_t* room(int lane, int flags);

private:
    bool make(int lane, int flags);

    uint8_t* mData = nullptr;
    bool mUnavailable = false;  // making it failed once: not tried on every call
};

// The peer's area, mapped read-only.
class PeerArea {
public:
    PeerArea() = default;
    ~PeerArea();
    PeerArea(const PeerArea&) = delete;
    PeerArea& operator=(const PeerArea&) = delete;

    // Takes in the area whose descriptor follows the LANE_AREA header just
    // read on `lane`. False when it cannot, or the peer sent one before.
    bool adopt(int lane);
    const uint8_t* data() const { return mMap; }

private:
    uint8_t* mMap = nullptr;  // the area, then a page of zeros
};

struct LaneAreas {
    OwnArea own;
    PeerArea peer;
};

// Sends `hdr` with `size` bytes of `data`: in this end's area from the
// threshold on, else in the message. 0 or -errno.
int sendOnLane(int lane, MsgHeader hdr, const void* data, size_t size, LaneAreas* areas, int flags = 0);

// Receives the next call or answer on `lane` into `buf` (kMaxMessage bytes),
// taking the peer's area in on the way; `msg->data` then points into `buf`
// or into that area. False when the lane has ended, or the peer broke it: a
// message that does not parse, an area refused, data said to lie in an area
// never sent or beyond its end.
bool receiveOnLane(int lane, uint8_t* buf, size_t cap, LaneAreas* areas, Message* msg);

}  // namespace ipc
}  // namespace android

#endif
