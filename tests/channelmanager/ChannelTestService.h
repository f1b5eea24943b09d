// A channel manager service for the facade's tests, run in a forked child.
// It reports every request on standard output ("svc: ..." lines), so a test
// waits for the line it expects.
#ifndef TESTS_CHANNELMANAGER_CHANNELTESTSERVICE_H
#define TESTS_CHANNELMANAGER_CHANNELTESTSERVICE_H

#include <stdint.h>

#include "BinderWorld.h"

namespace koral::test {

// Codes a test sends to the service entry object to drive the service.
enum ChannelTestControl : uint32_t {
    // Int32 n, a, b, c: the service posts PostEvent_Template(a, b, c) to the client of connection n.
    CM_POST_TEMPLATE = 1000,
};

// What getProgramCount and getNvodReferenceServicesCount answer.
constexpr int32_t kTestProgramCount = 7;
constexpr int32_t kTestNvodCount = 3;

// Registers "koral.channelManager", signals `ready` ('r', or 'x' on failure)
// and serves until the process is killed.
int serveChannelManager(ProcessLatch* ready);

}  // namespace koral::test

#endif
