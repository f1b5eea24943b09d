// The secure processor: turns one mailbox request into the reply of the
// application behind its class, with the test control's scripted answers
// applied, and watches that exchanges never overlap.
#ifndef SECURESIM_SECUREWORLD_H
#define SECURESIM_SECUREWORLD_H

#include "AppRegistry.h"
#include "PhysicalMemory.h"
#include "TestControl.h"

#include <securesim/Wire.h>

#include <array>
#include <cstdint>
#include <string>

namespace securesim {

using MbxMessage = std::array<std::uint8_t, kMessageSize>;

struct Decision {
    bool answer = true;       // false: the reply never comes
    std::uint32_t delayMs = 0;
    MbxMessage reply {};
    std::uint32_t inAddr = 0;  // the request data, checked again before a delayed reply
    std::uint32_t inLen = 0;
    std::uint64_t inDigest = 0;
};

class SecureWorld {
public:
    SecureWorld(PhysicalMemory &memory, AppRegistry &registry, std::uint32_t windowPhys, std::uint32_t windowLen)
        : mMemory(memory), mRegistry(registry), mWindowPhys(windowPhys), mWindowLen(windowLen)
    {
    }

    std::optional<std::uint8_t> queryClass(const std::string &name) { return mRegistry.query(name); }
    // `openExchanges`: how many earlier exchanges still wait for their reply.
    Decision onRequest(const MbxMessage &request, pid_t client, std::size_t openExchanges);
    // Before a delayed reply goes out: were the request's bytes left alone?
    void beforeDelayedReply(const Decision &d);

    TestControl &control() { return mControl; }

private:
    TaReply run(const AppRegistry::Entry *entry, const TaRequest &req, const std::optional<ScriptedAnswer> &script);

    PhysicalMemory &mMemory;
    AppRegistry &mRegistry;
    TestControl mControl;
    std::uint32_t mWindowPhys;
    std::uint32_t mWindowLen;
};

}  // namespace securesim

#endif
