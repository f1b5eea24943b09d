#include "CommonTA.h"

namespace securesim {

// Locking locked buffers (or unlocking free ones) is no error: the request's
// goal already holds.
TaReply CommonTA::handle(const TaRequest &req, TaContext &)
{
    switch (req.command) {
    case kCmdOpenSession:
    case kCmdCloseSession:
        return TaContext::status(kStatusOk);
    case kCmdLockAVBuffer:
        mAvLocked = true;
        return TaContext::status(kStatusOk);
    case kCmdUnLockAVBuffer:
        mAvLocked = false;
        return TaContext::status(kStatusOk);
    default:
        return TaContext::status(kStatusFail);
    }
}

}  // namespace securesim
