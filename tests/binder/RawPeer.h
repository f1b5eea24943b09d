// Peers that speak the driver's protocol by hand, or fail to: the way to try
// the driver as a careless or hostile program would.
#ifndef TESTS_BINDER_RAWPEER_H
#define TESTS_BINDER_RAWPEER_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "Protocol.h"

namespace koral::test {

class RawPeer {
public:
    // A driver that sends nothing for this long counts as having closed the connection.
    static constexpr int kReceiveTimeoutSeconds = 10;

    explicit RawPeer(const std::string& path);
    ~RawPeer();
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    void sendBytes(const void* data, size_t len);
    void sendHeader(uint32_t type, uint64_t target, uint32_t flags = 0, uint32_t code = 0, uint64_t id = 0);
    // The header with `size` bytes of data; 0 or -errno.
    int sendWithData(android::ipc::MsgHeader h, size_t size);
    int sendTransaction(uint64_t handle, uint32_t code, uint32_t flags, size_t size) {
        return sendWithData(android::ipc::makeHeader(android::ipc::TRANSACTION, handle, flags, code), size);
    }
    // The next message's header from the driver; type 0 when it closed the connection.
    android::ipc::MsgHeader nextHeader();
    uint32_t next() { return nextHeader().type; }
    // What the last receive gave: a length, 0 when the driver closed the connection, -EAGAIN after the time-out.
    ssize_t lastReceive() const { return mLast; }
    int fd() const { return mFd; }

private:
    int mFd;
    ssize_t mLast = 0;
    std::vector<uint8_t> mIn;
};

// A process that greets the driver by hand: its control connection and one thread's.
struct RawProcess {
    explicit RawProcess(const std::string& path);
    RawPeer control;
    RawPeer thread;
    uint64_t token = 0;
};

// A process that claims the context manager (in a world whose driver lets
// anyone) and serves on one looper thread by hand, with no pool to grow.
struct RawContextManager : RawProcess {
    static constexpr uint64_t kObject = 0x7000;
    explicit RawContextManager(const std::string& path);
};

// Lane areas by hand, as a careless or hostile peer would make them: a memfd
// of `size` bytes with `head` at its start and `seals`; -1 if it cannot be made.
int handMadeArea(size_t size, int seals, const void* head, size_t headLen);
// LANE_AREA as the runtime sends it: the header, then again with `fd` (not
// at all with -1). 0 or -errno.
int sendArea(int lane, int fd);
// Both; 0 once sent.
int sendHandMadeArea(int lane, size_t size, int seals, const void* head, size_t headLen);

}  // namespace koral::test

#endif
