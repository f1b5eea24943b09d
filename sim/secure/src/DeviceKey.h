// The device key of the secure store: a setting, never built in. Given as 64
// hex digits in the environment or in a key file; the default key file is made
// with fresh random bytes at the first start and kept from then on.
#ifndef SECURESIM_DEVICEKEY_H
#define SECURESIM_DEVICEKEY_H

#include "Settings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace securesim {

using DeviceKey = std::array<std::uint8_t, 32>;

std::optional<DeviceKey> loadDeviceKey(const Settings &settings, std::string &error);
std::optional<DeviceKey> parseKeyHex(const std::string &text);

}  // namespace securesim

#endif
