/*
 * Session commands get a bare success; other input is copied to the window's tail, or answered
 * with failure if unreadable.
 */
#include "TestTA.h"

namespace securesim {

TaReply TestTA::handle(const TaRequest &req, TaContext &ctx)
{
    if (req.command == kCmdOpenSession || req.command == kCmdCloseSession)
        return TaContext::status(kStatusOk);
    std::vector<std::uint8_t> data;
    if (!ctx.input(req, data))
        return TaContext::status(kStatusFail);
    return ctx.result(kStatusOk, data);
}

}  // namespace securesim
