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

// Sends one message: header, data (padded to 4) and offsets, with sendmsg's
// `flags` (MSG_DONTWAIT, say) besides MSG_NOSIGNAL. Returns 0 or -errno.
int sendMessage(int fd, const MsgHeader& hdr, const void* data, const uint32_t* offsets, int flags = 0);

// Sends the header alone, whatever sizes it gives. Returns 0 or -errno.
int sendHeader(int fd, const MsgHeader& hdr, int flags = 0);

// Sends a message without payload and, with it, the descriptor `passed`. Returns 0 or -errno.
int sendHeaderWithFd(int fd, const MsgHeader& hdr, int passed, int flags = 0);

// Receives one message into buf (kMaxMessage bytes). Returns its length,
// 0 when the peer has gone, or -errno (-EMSGSIZE for an oversized message).
// With `passed`, a descriptor that came with the message is stored there
// (close on exec), else -1; without, such a descriptor is dropped.
ssize_t receiveMessage(int fd, uint8_t* buf, size_t cap, int flags = 0, int* passed = nullptr);

// Sends a greeting and waits, for a few seconds at most, for the driver's ACK
// with status 0, which it stores in `ack`. Returns 0 or an errno value
// (ETIMEDOUT for a driver that does not answer, EPROTO for a refusal).
int greet(int fd, const MsgHeader& hello, MsgHeader* ack);

}  // namespace ipc
}  // namespace android

#endif
