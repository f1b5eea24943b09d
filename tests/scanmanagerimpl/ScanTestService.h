// A scan manager service for the facade's tests, run in a forked child. It
// reports every request on standard output ("svc: ..." lines), so a test
// waits for the line it expects.
#ifndef TESTS_SCANMANAGERIMPL_SCANTESTSERVICE_H
#define TESTS_SCANMANAGERIMPL_SCANTESTSERVICE_H

#include <stdint.h>

#include "BinderWorld.h"

namespace koral::test {

// Codes a test sends to the registered entry object to drive the service.
enum ScanTestControl : uint32_t {
    // Int32 n, a, b, c: posts PostEvent_Template(a, b, c) to the client of
    // connection n (from 1) and answers once the client has taken it.
    SCAN_POST_TEMPLATE = 1000,
};

// What the service writes into a pass-through reply, and the result of its
// _getRegionInfo (its status, which the stub does not pass on).
constexpr int32_t kPassThroughWord = 42;
constexpr int32_t kRegionInfoStatus = -5;

// Registers "koral.ScanManagerImpl", signals `ready` ('r', or 'x' on
// failure) and serves until the process is killed.
int serveScanManager(ProcessLatch* ready);

}  // namespace koral::test

#endif
