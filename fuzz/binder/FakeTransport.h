// The driver's transport for the fuzzer: checks every message the driver
// sends as a process would receive it, remembers the calls each connection
// was given, and collects the connections the driver wants closed.
#ifndef FUZZ_BINDER_FAKETRANSPORT_H
#define FUZZ_BINDER_FAKETRANSPORT_H

#include <stdint.h>

#include <map>
#include <vector>

#include "Driver.h"

namespace koral::fuzz {

// An object-free payload the session sends carries a mark and a checksum of
// the rest, so that the transport can tell one the driver passed on changed.
void stampPayload(std::vector<uint8_t>& data);

class FakeTransport : public binderd::Transport {
public:
    void send(int conn, const binderd::MsgHeader& hdr, const void* data, const uint32_t* offsets) override;
    void sendFd(int conn, const binderd::MsgHeader& hdr, int fd) override;
    void close(int conn) override { mClosing.push_back(conn); }

    std::vector<int> takeClosing();
    // The id of the latest synchronous call given to `conn` and not yet
    // answered through takeCall, or 0.
    uint64_t takeCall(int conn);
    void forget(int conn);
    // One of the latest lanes the driver handed out (`pick` chooses), or 0.
    uint64_t lane(size_t pick) const;
    // Where the driver sent a lane's ends: the thread asked to serve it, the
    // thread that calls on it; 0 where not (yet) sent.
    struct LaneEnds {
        int server = 0;
        int caller = 0;
    };
    LaneEnds laneEnds(uint64_t lane) const;
    // The id of the latest acknowledgement sent to `conn`.
    uint64_t lastAck(int conn) const;

private:
    std::vector<int> mClosing;
    std::vector<uint64_t> mLanes;
    std::map<uint64_t, LaneEnds> mLaneEnds;
    std::map<int, uint64_t> mAcks;
    std::map<int, std::vector<uint64_t>> mCalls;
};

}  // namespace koral::fuzz

#endif
