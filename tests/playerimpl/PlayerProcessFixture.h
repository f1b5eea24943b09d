// What the player facade's process tests add to the shared fixture: the
// test service, the recording listener, and the controls that drive the
// service.
#ifndef TESTS_PLAYERIMPL_PLAYERPROCESSFIXTURE_H
#define TESTS_PLAYERIMPL_PLAYERPROCESSFIXTURE_H

#include <playerimpl/PlayerImpl.h>
#include <wire/ServiceProcessTest.h>

#include "PlayerEventRecorder.h"
#include "PlayerTestService.h"

namespace koral::test {

using PlayerListener = playertest::PlayerListenerRecorder;
using wire::logLine;
using wire::occurrences;

class PlayerProcessTest : public wire::ServiceProcessTest<servePlayer> {
protected:
    // A control code to the service entry object; the reply's first word,
    // or -1 where the service did not take it.
    static int32_t control(uint32_t code) {
        android::Parcel reply;
        const android::status_t status = wire::control(android::PlayerImpl::getPlayerImplService(), code, {}, &reply);
        return status == android::NO_ERROR ? reply.readInt32() : -1;
    }
};

}  // namespace koral::test

#endif
