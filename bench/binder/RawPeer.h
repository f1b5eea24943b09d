// The yardstick: a second process that sends every SOCK_SEQPACKET record it
// receives straight back, with no driver in between; or, over SOCK_STREAM,
// every byte, the faster socket for large payloads.
#ifndef BENCH_BINDER_RAWPEER_H
#define BENCH_BINDER_RAWPEER_H

#include <stddef.h>
#include <sys/socket.h>
#include <sys/types.h>

namespace koral::bench {

class RawPeer {
public:
    explicit RawPeer(int type = SOCK_SEQPACKET);  // forks the echoing process
    ~RawPeer();  // closes our end, which ends it, and reaps it
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    // One record of `len` bytes there and back; false on a socket error.
    bool roundTrip(void* buf, size_t len);
    pid_t pid() const { return mPid; }

private:
    int mFd = -1;
    pid_t mPid = -1;
    bool mStream = false;
};

}  // namespace koral::bench

#endif
