// The secure-store application: keeps data in secure-store files that only
// this device can read.
//   3  read: the request carries a secure-store file's contents; the result is
//      its plaintext.
//   4  write: seals the request data and stores it under the request's path.
//   15 re-encrypt: rewrites the file under the path in place for this device:
//      a secure-store file is opened and sealed anew (fresh nonce); contents
//      without the secure-store magic are taken as data delivered in the clear
//      and sealed. A file with the magic that fails its tag is refused.
#ifndef SECURESIM_SECURESTORETA_H
#define SECURESIM_SECURESTORETA_H

#include "DeviceKey.h"
#include "SFileParam.h"
#include "StoragePaths.h"
#include "TrustedApp.h"

namespace securesim {

class SecureStoreTA : public TrustedApp {
public:
    static constexpr std::uint8_t kCmdRead = 3;
    static constexpr std::uint8_t kCmdWrite = 4;
    static constexpr std::uint8_t kCmdReEncrypt = 15;

    SecureStoreTA(const DeviceKey &key, StoragePaths paths) : mKey(key), mPaths(std::move(paths)) {}

    TaReply handle(const TaRequest &req, TaContext &ctx) override;

private:
    TaReply read(const SFileParam &param, TaContext &ctx);
    TaReply write(const SFileParam &param, pid_t client);
    TaReply reEncrypt(const SFileParam &param, pid_t client);
    TaReply store(const std::string &path, const std::vector<std::uint8_t> &plain, pid_t client);
    TaReply refuse(const char *what, const std::string &path, const std::string &why);

    DeviceKey mKey;
    StoragePaths mPaths;
};

}  // namespace securesim

#endif
