// A trusted application of the simulated secure world: it receives one
// request of a session and answers with a status and, maybe, result data.
#ifndef SECURESIM_TRUSTEDAPP_H
#define SECURESIM_TRUSTEDAPP_H

#include "PhysicalMemory.h"

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace securesim {

// Status bytes of a reply, as the client library reads them.
constexpr std::uint8_t kStatusFail = 0;
constexpr std::uint8_t kStatusOk = 1;

// Command numbers every application shares.
constexpr std::uint8_t kCmdOpenSession = 1;
constexpr std::uint8_t kCmdCloseSession = 2;

struct TaRequest {
    std::uint8_t command = 0;
    std::uint16_t session = 0;
    std::uint32_t addr = 0;  // physical address of the request data
    std::uint32_t len = 0;
    pid_t pid = 0;           // the client process
};

struct TaReply {
    std::uint8_t status = kStatusFail;
    std::uint32_t addr = 0;  // physical address of the result data
    std::uint32_t len = 0;
};

// What an application may touch: physical memory and the shared window,
// whose tail receives result data.
class TaContext {
public:
    TaContext(PhysicalMemory &memory, std::uint32_t windowPhys, std::uint32_t windowLen)
        : mMemory(memory), mWindowPhys(windowPhys), mWindowLen(windowLen)
    {
    }

    bool input(const TaRequest &req, std::vector<std::uint8_t> &out) const
    {
        return mMemory.read(req.addr, req.len, out);
    }

    // Places result data at the end of the window and names it in the reply.
    TaReply result(std::uint8_t status, const std::vector<std::uint8_t> &data)
    {
        TaReply r;
        if (data.size() > mWindowLen || !mMemory.write(mWindowPhys + mWindowLen - data.size(), data.data(), data.size()))
            return r;
        r.status = status;
        r.len = static_cast<std::uint32_t>(data.size());
        r.addr = data.empty() ? mWindowPhys : mWindowPhys + mWindowLen - r.len;
        return r;
    }

    static TaReply status(std::uint8_t s)
    {
        TaReply r;
        r.status = s;
        return r;
    }

private:
    PhysicalMemory &mMemory;
    std::uint32_t mWindowPhys;
    std::uint32_t mWindowLen;
};

class TrustedApp {
public:
    virtual ~TrustedApp() = default;
    virtual TaReply handle(const TaRequest &req, TaContext &ctx) = 0;
};

}  // namespace securesim

#endif
