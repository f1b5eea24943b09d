/*
 * Serves the secure-store commands by parsing the request's parameter block and passing it to one
 * method per command. read hands the opened plaintext back through the context, while write and
 * reEncrypt both end in store, which resolves the path, seals the data and replaces the file.
 * Failures go through refuse, which logs the reason and gives the client just a failure status.
 */
#include "SecureStoreTA.h"

#include "SecureStoreFile.h"

#include <cstdio>

namespace securesim {

TaReply SecureStoreTA::handle(const TaRequest &req, TaContext &ctx)
{
    if (req.command == kCmdOpenSession || req.command == kCmdCloseSession)
        return TaContext::status(kStatusOk);
    // Unknown commands stop here, before request data is fetched, which leaves re-encrypt as the
    // sole command that can reach the default branch below.
    if (req.command != kCmdRead && req.command != kCmdWrite && req.command != kCmdReEncrypt)
        return refuse("command", std::to_string(req.command), "unknown command");
    std::vector<std::uint8_t> block;
    if (!ctx.input(req, block))
        return refuse("request", "", "request data outside physical memory");
    auto param = parseSFileParam(block);
    if (!param)
        return refuse("request", "", "parameter block shorter than it says");
    switch (req.command) {
    case kCmdRead:
        return read(*param, ctx);
    case kCmdWrite:
        return write(*param, req.pid);
    default:
        return reEncrypt(*param, req.pid);
    }
}

TaReply SecureStoreTA::read(const SFileParam &param, TaContext &ctx)
{
    // The contents come from the request itself; the path serves only for the log line.
    auto plain = openSecureStore(mKey, param.data);
    if (!plain)
        return refuse("read", param.path, "not a secure-store file of this device");
    return ctx.result(kStatusOk, *plain);
}

TaReply SecureStoreTA::write(const SFileParam &param, pid_t client)
{
    return store(param.path, param.data, client);
}

TaReply SecureStoreTA::reEncrypt(const SFileParam &param, pid_t client)
{
    if (!hasSecureStoreMagic(param.data))
        return store(param.path, param.data, client);
    auto plain = openSecureStore(mKey, param.data);
    // Falling back to storing the data as it came would wrap a damaged sealed file in a second,
    // valid seal.
    if (!plain)
        return refuse("re-encrypt", param.path, "secure-store file fails its check");
    return store(param.path, *plain, client);
}

TaReply SecureStoreTA::store(const std::string &path, const std::vector<std::uint8_t> &plain, pid_t client)
{
    std::string why;
    auto target = mPaths.resolve(path, client, why);
    if (!target)
        return refuse("store", path, why);
    // Sealing finishes before the target is touched, so a failed encryption leaves the old file as
    // it was.
    auto sealed = sealSecureStore(mKey, plain);
    if (!sealed)
        return refuse("store", path, "encryption failed");
    if (!replaceFile(*target, *sealed, why))
        return refuse("store", path, why);
    return TaContext::status(kStatusOk);
}

TaReply SecureStoreTA::refuse(const char *what, const std::string &path, const std::string &why)
{
    std::fprintf(stderr, "securesimd: secstore: %s %s refused: %s\n", what, path.c_str(), why.c_str());
    return TaContext::status(kStatusFail);
}

}  // namespace securesim
