/*
 * Decodes a mailbox message into a request, records it, and builds the reply from a scripted
 * answer or the registered application. onRequest returns the whole outcome as a Decision,
 * including any delay, so the caller does the waiting and sending. It also keeps a digest of the
 * request bytes there, which beforeDelayedReply compares later to notice that they changed in the
 * meantime.
 */
#include "SecureWorld.h"

namespace securesim {

namespace {

std::uint32_t getLe32(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void putLe32(std::uint8_t *p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Offsets inside the 24-byte message.
constexpr std::size_t kCommandAt = 10;
// In a request, address and length take bytes 12 to 19 and the session bytes 20 and 21; in a
// reply, the status goes into byte 20.
constexpr std::size_t kParamsAt = 12;

}  // namespace

Decision SecureWorld::onRequest(const MbxMessage &request, pid_t client, std::size_t openExchanges)
{
    if (openExchanges > 0)
        mControl.noteOverlap();
    const std::uint8_t *params = request.data() + kParamsAt;
    TaRequest req;
    req.command = request[kCommandAt];
    req.addr = getLe32(params);
    req.len = getLe32(params + 4);
    req.session = static_cast<std::uint16_t>(params[8] | params[9] << 8);
    req.pid = client;
    const std::uint8_t msgClass = request[kMessageClassOffset];
    const AppRegistry::Entry *entry = mRegistry.byClass(msgClass);
    const std::string ta = entry ? entry->name : "";

    RequestRecord rec {ta, msgClass, req.command, req.session, req.addr, req.len, {}, client};
    // The copy is clipped to the recorder's limit. If the range lies outside memory the read fails
    // and the request is still recorded, with empty input.
    mMemory.read(req.addr, std::min<std::uint32_t>(req.len, TestControl::kInputKept), rec.input);
    mControl.record(std::move(rec));

    std::optional<ScriptedAnswer> script = mControl.take(ta, req.command);
    Decision d;
    d.inAddr = req.addr;
    d.inLen = req.len;
    d.answer = !(script && script->noAnswer);
    d.delayMs = script ? script->delayMs : 0;
    // With a scripted silence the application does not run at all, so the request has no side
    // effects such as a stored file.
    TaReply r = d.answer ? run(entry, req, script) : TaReply {};
    // Taken after the application ran: its own result may share those bytes.
    d.inDigest = mMemory.digest(req.addr, req.len);
    // Starting from the request makes the reply echo every byte except 12 to 20, which are
    // overwritten next.
    d.reply = request;
    putLe32(d.reply.data() + kParamsAt, r.addr);
    putLe32(d.reply.data() + kParamsAt + 4, r.len);
    d.reply[kParamsAt + 8] = r.status;
    return d;
}

TaReply SecureWorld::run(const AppRegistry::Entry *entry, const TaRequest &req,
                         const std::optional<ScriptedAnswer> &script)
{
    TaContext ctx(mMemory, mWindowPhys, mWindowLen);
    TaReply r;
    // A scripted status replaces the application entirely, and scripted data counts only together
    // with such a status.
    if (script && script->status)
        r = script->data ? ctx.result(*script->status, *script->data) : TaContext::status(*script->status);
    else if (entry)
        r = entry->app->handle(req, ctx);
    // A class nobody serves is answered with a failure rather than silence, so
    // a caller that waits for the reply does not wait for ever.
    if (script && script->resultAddr)
        r.addr = *script->resultAddr;
    // Address and length overrides come last, so they also apply to a reply that the application
    // itself produced.
    if (script && script->resultLen)
        r.len = *script->resultLen;
    return r;
}

void SecureWorld::beforeDelayedReply(const Decision &d)
{
    // A range outside memory has digest 0 both times and therefore never counts as an overlap.
    if (mMemory.digest(d.inAddr, d.inLen) != d.inDigest)
        mControl.noteOverlap();
}

}  // namespace securesim
