// The secure-store file: data sealed with AES-256-GCM under the device key.
//
//   0..3    "KSF1" (format)
//   4..7    plaintext length, little-endian
//   8..19   nonce, fresh random bytes for every file written
//   20..31  zero
//   32..63  "KORAL_SECURE_STORE_FILE_MAGIC_ID"
//   64..79  authentication tag over bytes 0..63 and the ciphertext
//   80..    ciphertext, as long as the plaintext
#ifndef SECURESIM_SECURESTOREFILE_H
#define SECURESIM_SECURESTOREFILE_H

#include "DeviceKey.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace securesim {

constexpr char kSecureStoreMagic[] = "KORAL_SECURE_STORE_FILE_MAGIC_ID";
constexpr std::size_t kSecureStoreHeaderLen = 80;

// True when the bytes carry the magic where a secure-store file has it.
bool hasSecureStoreMagic(const std::vector<std::uint8_t> &file);
std::optional<std::vector<std::uint8_t>> sealSecureStore(const DeviceKey &key, const std::vector<std::uint8_t> &plain);
// Nothing when the format, the length or the tag is wrong.
std::optional<std::vector<std::uint8_t>> openSecureStore(const DeviceKey &key, const std::vector<std::uint8_t> &file);

}  // namespace securesim

#endif
