// Fakes of the chip driver and the cross-process lock for the library's unit tests: physical
// memory is process memory, the mailbox is answered by a handler the test sets.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "secbridge.h"

namespace fake {

// What the secure side answers to one request.
struct Reply {
    uint8_t status = 1;
    std::vector<uint8_t> data;   // placed in physical memory, named in the reply
    uint32_t namedLen = UINT32_MAX;  // length named in the reply; the data's size when left
    bool sendFails = false;
};

// Sees the request and the bytes the request points at (nullptr when unmapped).
using Handler = std::function<Reply(const TeecMbxMsg &req, const uint8_t *input)>;

struct Driver {
    Handler handler = [](const TeecMbxMsg &, const uint8_t *) { return Reply{}; };
    int initResult = 0;
    int registerResult = 0;
    int unregisterResult = 0;
    int queryResult = 0;
    uint8_t classForQuery = 0x21;
    int recvFailuresBeforeReply = 0;    // "no message yet" answers before the reply
    bool recvLinkLost = false;          // every receive: the link is gone
    std::vector<uint8_t> registered;     // classes currently registered
    std::vector<std::string> queried;    // names passed to the class query
    std::vector<TeecMbxMsg> sent;        // requests, in order
    std::vector<int> initArgs;
    int recvCalls = 0;
    int flushes = 0;
    uint32_t resultPa = 0;               // where reply data lands; 0 = start of the window

    // The command numbers of the requests sent, in order.
    std::vector<uint8_t> commands() const
    {
        std::vector<uint8_t> c;
        for (const auto &m : sent)
            c.push_back(m.u8Command);
        return c;
    }
};

Driver &driver();

// Lock bookkeeping: holders now, and whether anyone ever waited while holding it.
struct Lock {
    int holders = 0;
    bool nested = false;
    int takes = 0;
};
Lock &lock();

// Clears all fake state and the mapped memory.
void reset();

// Process address of a mapped physical address, for tests that look at memory.
uint8_t *phys(uint32_t pa);

}  // namespace fake
