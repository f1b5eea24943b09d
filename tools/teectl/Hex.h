// Hex text to bytes and back, for command data typed and shown on a terminal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace teectl {

// "0a1B ff" or "0a:1b:ff": pairs of hex digits, blanks and colons ignored.
std::optional<std::vector<uint8_t>> parseHex(const std::string &text);
// Lines of 16 bytes, "00 11 22 ...".
std::string formatHex(const uint8_t *data, size_t len);

}  // namespace teectl
