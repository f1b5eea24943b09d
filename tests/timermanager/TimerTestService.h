// A timer manager service for the facade's tests, run in a forked child. It
// reports every connection and request on standard output ("svc: ..."
// lines), so a test waits for the line it expects.
#ifndef TESTS_TIMERMANAGER_TIMERTESTSERVICE_H
#define TESTS_TIMERMANAGER_TIMERTESTSERVICE_H

#include <stdint.h>

#include "BinderWorld.h"

namespace koral::test {

// Codes a test sends to the registered entry object to drive the service;
// each carries Int32 n, the connection (1 for the first connect), then:
enum TimerTestControl : uint32_t {
    // Int32 i: the service posts event i of the callback table to
    // connection n's client through the callback proxy.
    TIMER_POST_CASE = 1000,
    // Int32 code: the service sends that code with the values 1, 2, 3 to
    // connection n's client.
    TIMER_POST_RAW = 1001,
};

// Every request with a result is answered with the connection's number
// (1 for the first connect), so a test sees which connection served it.

// Registers "koral.TimerManager", signals `ready` ('r', or 'x' when the
// registry refused) and serves until the process is killed.
int serveTimerManager(ProcessLatch* ready);

}  // namespace koral::test

#endif
