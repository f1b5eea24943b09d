// Messages between binder processes and the user-space driver (binderd).
// One message per SOCK_SEQPACKET record: a fixed header, then the payload.
#ifndef BINDER_PROTOCOL_H
#define BINDER_PROTOCOL_H

#include <stddef.h>
#include <stdint.h>

namespace android {
namespace ipc {

constexpr uint32_t kProtocolVersion = 1;

// Largest transaction payload (data plus object offsets), as the kernel
// driver bounds one transaction by the size of its buffer.
constexpr size_t kMaxPayload = 128 * 1024;

enum MsgType : uint32_t {
    // process -> driver
    HELLO_PROCESS = 1,  // first message on the process's control connection; its ACK's id is the process's token
    HELLO_THREAD,       // first message on a thread's connection; id = the process's token
    TRANSACTION,        // target = handle
    REPLY,              // id = the transaction answered
    DONE,               // id = the one-way transaction, DEAD_BINDER or RELEASE_NODE handled
    DEC_HANDLE,         // target = handle: one reference given back
    REQUEST_DEATH,      // target = handle
    CLEAR_DEATH,        // target = handle
    ENTER_LOOPER,       // flags = LOOPER_MAIN or 0
    SET_MAX_THREADS,    // target = count
    SET_CONTEXT_MGR,    // target = address of the local object
    AWAIT_LANE,         // id = lane, target = its handle, code = call: the caller waits here for that call's
                        // answer, told on the lane that it moved here, or as the lane ended after the call
                        // went out on it; a dead reply if it did not move here
    ADOPT_LANE,         // id = lane, code = call: the serving thread takes that call over; answered with ACK,
                        // id = the transaction it now serves, DEAD_OBJECT when the lane has no caller; the
                        // answer reaches the caller once it waits for that call with AWAIT_LANE
    LANE_CLOSED,        // control, target = lane: its serving thread has ended
    LANE_STARTED,       // id = lane: the answer to LANE_OPEN, status 0 when a thread serves it
    LANE_RECLAIMED,     // the answer to RECLAIM_LANE, whether or not a lane was ended
    EXIT_LOOPER,        // an idle pool thread offers to end; answered with LOOPER_EXITED only if it may

    // driver -> process
    ACK = 100,            // status; for HELLO_*, SET_CONTEXT_MGR
    INCOMING,             // a transaction: target = local object, id, sender pid/uid
    REPLY_DELIVERED,      // status, data
    TRANSACTION_COMPLETE, // the message was taken; data = addresses of new nodes (uint64 each)
    FAILED_REPLY,         // status
    DEAD_REPLY,           // the target's process has gone
    DEAD_BINDER,          // target = handle whose owner has gone; answered with DONE
    RELEASE_NODE,         // target = address of a local object no one holds; answered with DONE
    SPAWN_LOOPER,         // start one more pool thread
    // The two that bring a socket come twice: the header alone, then again with the socket.
    LANE_OPEN,            // with a socket: serve calls to local object `target` from sender pid/uid on it;
                          // id = lane; answered with LANE_STARTED
    LANE,                 // with a socket: the way to handle `target` for this thread's plain calls; id = lane
    RECLAIM_LANE,         // end the lane this process served least recently, to make room; answered with
                          // LANE_RECLAIMED
    LOOPER_EXITED,        // the pool thread that offered to end is given no more work: it ends

    // Over a lane, a socket pair between a calling thread and the thread that serves it: the caller
    // sends TRANSACTION (code and data, no objects, id = the call's number on the lane), the lane
    // answers with the same id REPLY_DELIVERED or
    LANE_MOVED = 200,     // the call is the driver's now: its reply comes on the driver connection
    // Either end, once a lane, before the first call or answer whose data lies in the lane's area, if
    // the other end has not sent one: comes twice, the header alone, then again with a memfd of
    // kLaneAreaSize bytes or more, sealed against resizing. Both ends map it; a call and its answer take
    // turns in it.
    LANE_AREA,
};

constexpr uint32_t FLAG_ONEWAY = 0x01;  // same value as IBinder::FLAG_ONEWAY
constexpr uint32_t FLAG_NEED_ACK = 0x100;
constexpr uint32_t LOOPER_MAIN = 0x200;
constexpr uint32_t FLAG_TARGET_DEAD = 0x400;  // on DEAD_REPLY: the target's process has gone
// On a lane's TRANSACTION or REPLY_DELIVERED: the message is the header alone, and its dataSize bytes
// lie at the start of the lane's area (see LANE_AREA).
constexpr uint32_t FLAG_IN_AREA = 0x800;

struct MsgHeader {
    uint32_t type;
    uint32_t flags;
    uint64_t target;
    uint64_t id;
    uint32_t code;
    int32_t status;
    int32_t senderPid;
    uint32_t senderUid;
    uint32_t dataSize;     // bytes of data, padded to 4 in the message
    uint32_t objectCount;  // uint32 offsets into the data, after it
};
static_assert(sizeof(MsgHeader) == 48, "header layout");

constexpr size_t kMaxMessage = sizeof(MsgHeader) + kMaxPayload;
// A lane's area holds the largest payload.
constexpr size_t kLaneAreaSize = kMaxPayload;

// A header without payload sizes; the sender fills those in.
inline MsgHeader makeHeader(uint32_t type, uint64_t target = 0, uint32_t flags = 0, uint32_t code = 0,
                            uint64_t id = 0, int32_t status = 0) {
    MsgHeader h{};
    h.type = type;
    h.target = target;
    h.flags = flags;
    h.code = code;
    h.id = id;
    h.status = status;
    return h;
}

inline size_t pad4(size_t n) { return (n + 3) & ~size_t(3); }

inline size_t payloadSize(uint32_t dataSize, uint32_t objectCount) {
    return pad4(dataSize) + size_t(objectCount) * sizeof(uint32_t);
}

// A received message, checked against its own sizes.
struct Message {
    MsgHeader hdr;
    const uint8_t* data;
    const uint32_t* offsets;
};

// Checks that `len` bytes at `buf` are one well-formed message; on success
// fills `out` (pointing into buf). Does not judge the meaning of the fields.
bool parseMessage(const uint8_t* buf, size_t len, Message* out);

// Checks that every offset names a whole flat object inside the data, in
// increasing order, without overlap, aligned to 4.
bool validObjectOffsets(size_t dataSize, const uint32_t* offsets, size_t count);

}  // namespace ipc
}  // namespace android

#endif
