/*
 * Takes the place of the socket between the driver and its clients: each message the driver sends
 * is laid out, parsed and checked, and a violation aborts the process. Along the way it keeps what
 * later fuzzing steps can draw on, namely unanswered two-way calls and the last acknowledgement
 * per connection, and the most recent lanes with their two ends. stampPayload() marks a payload on
 * its way in so that send() can tell whether the bytes arrived unchanged.
 */
#include "FakeTransport.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <binder/Parcel.h>

namespace koral::fuzz {

using namespace android::ipc;

namespace {

// Aborting makes the fuzzer record the input as a crash; dprintf writes without buffering, so the
// text is out before that.
void fail(const char* what, uint32_t type) {
    dprintf(STDERR_FILENO, "driver_fuzzer: the driver sent a bad message (type %u): %s\n", type, what);
    abort();
}

bool carriesObjects(uint32_t type) { return type == INCOMING || type == REPLY_DELIVERED; }

constexpr uint8_t kMark[4] = {'K', 'P', 'L', 'D'};
constexpr size_t kLanesKept = 8;
constexpr size_t kStampBytes = sizeof kMark + sizeof(uint32_t);

uint32_t checksum(const uint8_t* p, size_t n) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; i++) h = (h ^ p[i]) * 16777619u;
    return h;
}

// A stamped payload must come out as it went in.
bool stampHolds(const uint8_t* data, size_t size) {
    // A payload that is too short or has no mark was not stamped, so there is nothing to compare
    // and it passes.
    if (size < kStampBytes || memcmp(data, kMark, sizeof kMark) != 0) return true;
    uint32_t sum;
    memcpy(&sum, data + sizeof kMark, sizeof sum);
    return sum == checksum(data + kStampBytes, size - kStampBytes);
}

}  // namespace

void stampPayload(std::vector<uint8_t>& data) {
    // The stamp overwrites the first 8 bytes, 4 of mark and 4 of checksum, so shorter payloads
    // stay as they are. At exactly 8 the sum covers no bytes.
    if (data.size() < kStampBytes) return;
    memcpy(data.data(), kMark, sizeof kMark);
    const uint32_t sum = checksum(data.data() + kStampBytes, data.size() - kStampBytes);
    memcpy(data.data() + sizeof kMark, &sum, sizeof sum);
}

// The message is laid out as on the socket, which also reads every byte the
// driver points at, and then judged as the runtime judges what it receives.
void FakeTransport::send(int conn, const MsgHeader& hdr, const void* data, const uint32_t* offsets) {
    // Checked before any size is computed or copied from the header.
    if (hdr.dataSize > kMaxPayload || hdr.objectCount > kMaxPayload / sizeof(uint32_t)) fail("too large", hdr.type);
    std::vector<uint8_t> wire(sizeof hdr + payloadSize(hdr.dataSize, hdr.objectCount), 0);
    memcpy(wire.data(), &hdr, sizeof hdr);
    if (hdr.dataSize > 0) memcpy(wire.data() + sizeof hdr, data, hdr.dataSize);
    if (hdr.objectCount > 0) {
        // Offsets start at the next multiple of 4: after 5 bytes of data they begin at byte 8.
        memcpy(wire.data() + sizeof hdr + pad4(hdr.dataSize), offsets, hdr.objectCount * sizeof(uint32_t));
    }
    Message m;
    if (!parseMessage(wire.data(), wire.size(), &m)) fail("does not parse", hdr.type);
    if (hdr.objectCount > 0 && !carriesObjects(hdr.type)) fail("objects where none belong", hdr.type);
    // Must precede the loop, which copies a whole object from each offset.
    if (!validObjectOffsets(hdr.dataSize, m.offsets, hdr.objectCount)) fail("object offsets", hdr.type);
    for (uint32_t i = 0; i < hdr.objectCount; i++) {
        uint32_t off;
        memcpy(&off, m.offsets + i, sizeof off);
        android::flat_binder_object obj;
        memcpy(&obj, m.data + off, sizeof obj);
        if (obj.type != android::BINDER_TYPE_BINDER && obj.type != android::BINDER_TYPE_HANDLE) {
            fail("an object of no known type", hdr.type);
        }
    }
    if (carriesObjects(hdr.type) && hdr.objectCount == 0 && !stampHolds(m.data, hdr.dataSize)) {
        fail("an object-free payload changed on the way", hdr.type);
    }
    // One-way calls expect no reply, so only two-way ones are kept for takeCall().
    if (hdr.type == INCOMING && (hdr.flags & FLAG_ONEWAY) == 0) mCalls[conn].push_back(hdr.id);
    if (hdr.type == ACK) mAcks[conn] = hdr.id;
}

// The descriptor is closed as a process that is gone would; the header is checked as any message.
void FakeTransport::sendFd(int conn, const MsgHeader& hdr, int fd) {
    if (fd < 0) fail("no descriptor", hdr.type);
    if (hdr.type != LANE_OPEN && hdr.type != LANE) fail("a descriptor where none belongs", hdr.type);
    ::close(fd);
    send(conn, hdr, nullptr, nullptr);
    (hdr.type == LANE_OPEN ? mLaneEnds[hdr.id].server : mLaneEnds[hdr.id].caller) = conn;
    // A lane is listed once, when it opens; this second message only adds the caller's end.
    if (hdr.type == LANE) return;
    if (mLanes.size() == kLanesKept) {
        // The oldest lane's ends go first, while its id can still be read from the front of the
        // list.
        mLaneEnds.erase(mLanes.front());
        mLanes.erase(mLanes.begin());
    }
    mLanes.push_back(hdr.id);
}

FakeTransport::LaneEnds FakeTransport::laneEnds(uint64_t lane) const {
    auto it = mLaneEnds.find(lane);
    return it == mLaneEnds.end() ? LaneEnds{} : it->second;
}

uint64_t FakeTransport::lastAck(int conn) const {
    auto it = mAcks.find(conn);
    return it == mAcks.end() ? 0 : it->second;
}

// The remainder maps any pick onto a kept lane: 10 with 8 lanes gives index 2. Zero means there is
// none.
uint64_t FakeTransport::lane(size_t pick) const { return mLanes.empty() ? 0 : mLanes[pick % mLanes.size()]; }

std::vector<int> FakeTransport::takeClosing() {
    std::vector<int> out;
    // The swap empties the member, so each connection is handed out once.
    out.swap(mClosing);
    return out;
}

uint64_t FakeTransport::takeCall(int conn) {
    auto it = mCalls.find(conn);
    if (it == mCalls.end() || it->second.empty()) return 0;
    // Newest first: after calls 5 and 7 this returns 7, then 5, then 0.
    const uint64_t id = it->second.back();
    it->second.pop_back();
    return id;
}

void FakeTransport::forget(int conn) {
    mCalls.erase(conn);
    mAcks.erase(conn);
}

}  // namespace koral::fuzz
