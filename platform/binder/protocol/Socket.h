// Socket plumbing shared by the driver and the runtime.
#ifndef BINDER_SOCKET_H
#define BINDER_SOCKET_H

#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>

#include <string>

#include "Protocol.h"

namespace android {
namespace ipc {

// The driver's socket: $BINDER_SOCKET, else "binder" in a private directory
// ($XDG_RUNTIME_DIR/binder or /tmp/binder-UID).
std::string defaultSocketPath();

// Connects to the driver; returns the descriptor or -1 with errno set.
int connectToDriver(const std::string& path);

// Sends one message: header, data (padded to 4) and offsets. Returns 0 or -errno.
int sendMessage(int fd, const MsgHeader& hdr, const void* data, const uint32_t* offsets);

// Receives one message into buf (kMaxMessage bytes). Returns its length,
// 0 when the peer has gone, or -errno (-EMSGSIZE for an oversized message).
ssize_t receiveMessage(int fd, uint8_t* buf, size_t cap, int flags = 0);

// Sends a greeting and waits, for a few seconds at most, for the driver's ACK
// with status 0, which it stores in `ack`. Returns 0 or an errno value
// (ETIMEDOUT for a driver that does not answer, EPROTO for a refusal).
int greet(int fd, const MsgHeader& hello, MsgHeader* ack);

}  // namespace ipc
}  // namespace android

#endif
