/*
 * Obtains the 32-byte device key from the settings, either from hex text given directly or from a
 * key file. A configured file takes precedence over the text. When the file does not exist and
 * creation is allowed, a random key is written and returned. Failures return no key and put the
 * reason in the error string.
 */
#include "DeviceKey.h"

#include <securesim/Hex.h>

#include <openssl/rand.h>

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace securesim {

namespace {

std::optional<DeviceKey> createKeyFile(const std::string &path, std::string &error)
{
    DeviceKey key {};
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
        error = "no random bytes for a device key";
        return std::nullopt;
    }
    // O_EXCL makes the call fail if the file exists by now, so a key that is already there is not
    // overwritten.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot create " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::string text = toHex(key.data(), key.size()) + "\n";
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // close comes first in the expression so that it also runs after a failed write.
    ok = close(fd) == 0 && ok;
    if (!ok) {
        error = "cannot write " + path;
        // A partly written file would be found at the next start and rejected for its length, so
        // it is removed.
        unlink(path.c_str());
        return std::nullopt;
    }
    return key;
}

}  // namespace

std::optional<DeviceKey> parseKeyHex(const std::string &text)
{
    std::string hex;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            hex += c;
    if (hex.size() != 64)
        return std::nullopt;
    DeviceKey key {};
    for (std::size_t i = 0; i < key.size(); ++i) {
        unsigned int v = 0;
        // sscanf alone is too lenient: it reads "+f" as 15 and "5g" as 5. Checking both characters
        // rejects such pairs.
        if (std::sscanf(hex.c_str() + 2 * i, "%2x", &v) != 1 || !std::isxdigit(static_cast<unsigned char>(hex[2 * i])) ||
            !std::isxdigit(static_cast<unsigned char>(hex[2 * i + 1])))
            return std::nullopt;
        key[i] = static_cast<std::uint8_t>(v);
    }
    return key;
}

std::optional<DeviceKey> loadDeviceKey(const Settings &settings, std::string &error)
{
    if (settings.deviceKeyFile.empty()) {
        auto key = parseKeyHex(settings.deviceKeyHex);
        if (!key)
            error = "SECURE_SIM_DEVICE_KEY must hold 64 hex digits";
        return key;
    }
    std::ifstream in(settings.deviceKeyFile);
    if (!in) {
        // Just a missing file leads to a new key; one that exists but cannot be opened is reported
        // instead.
        if (errno == ENOENT && settings.createDeviceKey)
            return createKeyFile(settings.deviceKeyFile, error);
        if (errno == ENOENT) {
            error = "no device key file " + settings.deviceKeyFile + " (--create-device-key makes one)";
            return std::nullopt;
        }
        error = "cannot read " + settings.deviceKeyFile + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto key = parseKeyHex(text.str());
    if (!key)
        error = settings.deviceKeyFile + " must hold 64 hex digits";
    return key;
}

}  // namespace securesim
