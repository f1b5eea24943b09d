// A TV manager service for the facade's tests, run in a forked child. It
// reports every request on standard output ("svc: ..." lines), so a test
// waits for the line it expects.
#ifndef TESTS_TVMANAGER_TVTESTSERVICE_H
#define TESTS_TVMANAGER_TVTESTSERVICE_H

#include <stdint.h>

#include <string>

#include <binder/Parcel.h>

#include "BinderWorld.h"

namespace koral::test {

// Codes a test sends on its connection's binder to drive the service.
enum TvTestControl : uint32_t {
    // Int32 a, b, c: the service posts PostEvent_SignalLock(a, b, c) to the client and waits for it.
    TV_POST_SIGNAL_LOCK = 1000,
    // Int32 n: a thread of the service posts PostEvent_SignalLock(i, 0, 0) for i = 1..n,
    // then prints "svc: posted n".
    TV_POST_MANY = 1001,
    // Ends the setInputSource that is being held.
    TV_RELEASE_SWITCH = 1002,
};

// setInputSource with a source at or above this is held until TV_RELEASE_SWITCH.
constexpr int32_t kHeldSource = 100;
// What getCurrentInputSource answers.
constexpr int32_t kTestInputSource = 28;

// The request's bytes after the interface token, in hex: each request is
// printed as "svc: conn N request CODE HEX" after its "svc: conn N code CODE".
std::string requestText(const android::Parcel& data);

// Registers "koral.TvManager", signals `ready` ('r', or 'x' when the
// registry refused) and serves until the process is killed.
int serveTvManager(ProcessLatch* ready);

// The same, once `go` is signalled.
int serveTvManagerAfter(ProcessLatch* go, ProcessLatch* ready);

}  // namespace koral::test

#endif
