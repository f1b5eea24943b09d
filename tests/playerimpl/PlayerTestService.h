// A player service for the facade's tests, run in a forked child. It
// reports every request on standard output ("svc: ..." lines), so a test
// waits for the line it expects, and posts the events of the event table to
// the client that connected last.
#ifndef TESTS_PLAYERIMPL_PLAYERTESTSERVICE_H
#define TESTS_PLAYERIMPL_PLAYERTESTSERVICE_H

#include <stdint.h>

#include "BinderWorld.h"

namespace koral::test {

// Codes a test sends to the service entry object to drive the service.
enum PlayerTestControl : uint32_t {
    // The service posts every event of the event table, in code order, to the last client.
    PLAYER_POST_ALL = 1000,
    // Replies with the number of player requests the service has received on all connections.
    PLAYER_REQUEST_COUNT = 1001,
};

// What getDtvRouteCount answers.
constexpr int32_t kTestRouteCount = 3;

// Registers "koral.PlayerImpl", signals `ready` ('r', or 'x' on failure)
// and serves until the process is killed.
int servePlayer(ProcessLatch* ready);

}  // namespace koral::test

#endif
