/*
 * Seals a byte vector into one self-contained file image and opens it again. sealSecureStore lays
 * out the header and plaintext in a single buffer, which gcm encrypts in place before adding the
 * tag. openSecureStore checks the plain header fields first, then lets gcm decrypt and verify a
 * copy. Both directions share the same offsets, so a change to one of them makes existing files
 * unreadable.
 */
#include "SecureStoreFile.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <memory>

namespace securesim {

namespace {

constexpr char kFormat[] = "KSF1";
constexpr std::size_t kLengthAt = 4;
constexpr std::size_t kNonceAt = 8;
constexpr std::size_t kNonceLen = 12;
constexpr std::size_t kMagicAt = 32;
constexpr std::size_t kMagicLen = 32;
// The authenticated header stops where the tag begins, since the tag cannot cover itself.
constexpr std::size_t kAadLen = 64;
constexpr std::size_t kTagAt = 64;
constexpr std::size_t kTagLen = 16;

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherCtx newCtx()
{
    return CipherCtx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
}

void putLe32(std::uint8_t *p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t getLe32(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// One GCM pass: encrypt (tag written) or decrypt (tag checked) in place.
bool gcm(bool encrypt, const DeviceKey &key, std::vector<std::uint8_t> &file)
{
    CipherCtx ctx = newCtx();
    int n = 0;
    std::uint8_t *body = file.data() + kSecureStoreHeaderLen;
    int bodyLen = static_cast<int>(file.size() - kSecureStoreHeaderLen);
    // The order matters: the cipher is chosen first, then the nonce length, and only then are key
    // and nonce loaded. The update without an output buffer feeds the header in as authenticated
    // data and must precede the body.
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr, encrypt) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceLen, nullptr) != 1 ||
        EVP_CipherInit_ex(ctx.get(), nullptr, nullptr, key.data(), file.data() + kNonceAt, encrypt) != 1 ||
        EVP_CipherUpdate(ctx.get(), nullptr, &n, file.data(), kAadLen) != 1 ||
        (bodyLen > 0 && EVP_CipherUpdate(ctx.get(), body, &n, body, bodyLen) != 1))
        return false;
    if (!encrypt && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagLen, file.data() + kTagAt) != 1)
        return false;
    // When decrypting, this is where the tag is compared. By then the body already holds
    // unverified plaintext, so a caller must discard the buffer on failure.
    if (EVP_CipherFinal_ex(ctx.get(), body + bodyLen, &n) != 1)
        return false;
    return !encrypt || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagLen, file.data() + kTagAt) == 1;
}

}  // namespace

bool hasSecureStoreMagic(const std::vector<std::uint8_t> &file)
{
    return file.size() >= kMagicAt + kMagicLen && std::memcmp(file.data() + kMagicAt, kSecureStoreMagic, kMagicLen) == 0;
}

std::optional<std::vector<std::uint8_t>> sealSecureStore(const DeviceKey &key, const std::vector<std::uint8_t> &plain)
{
    // gcm passes the body length to OpenSSL as an int, and this bound keeps the whole file within
    // that range.
    if (plain.size() > 0x7FFFFFFF - kSecureStoreHeaderLen)
        return std::nullopt;
    std::vector<std::uint8_t> file(kSecureStoreHeaderLen + plain.size(), 0);
    // Bytes 0 to 63 must be final before gcm runs, because the tag covers them. For 100 bytes of
    // plaintext the file has 180 bytes and its length field reads 64 00 00 00 in hex.
    std::memcpy(file.data(), kFormat, 4);
    putLe32(file.data() + kLengthAt, static_cast<std::uint32_t>(plain.size()));
    if (RAND_bytes(file.data() + kNonceAt, kNonceLen) != 1)
        return std::nullopt;
    std::memcpy(file.data() + kMagicAt, kSecureStoreMagic, kMagicLen);
    std::copy(plain.begin(), plain.end(), file.begin() + kSecureStoreHeaderLen);
    if (!gcm(true, key, file))
        return std::nullopt;
    return file;
}

std::optional<std::vector<std::uint8_t>> openSecureStore(const DeviceKey &key, const std::vector<std::uint8_t> &file)
{
    // The size test comes first, as the later ones read header bytes and subtract the header
    // length.
    if (file.size() < kSecureStoreHeaderLen || std::memcmp(file.data(), kFormat, 4) != 0 || !hasSecureStoreMagic(file) ||
        getLe32(file.data() + kLengthAt) != file.size() - kSecureStoreHeaderLen)
        return std::nullopt;
    std::vector<std::uint8_t> work = file;
    if (!gcm(false, key, work))
        return std::nullopt;
    return std::vector<std::uint8_t>(work.begin() + kSecureStoreHeaderLen, work.end());
}

}  // namespace securesim
