// Bytes as lower-case hex text: how data travels in the simulator's JSON control messages
// and how the device key is written to its file.
#ifndef SECURESIM_HEX_H
#define SECURESIM_HEX_H

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace securesim {

inline std::string toHex(const std::uint8_t *bytes, std::size_t len)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    s.reserve(2 * len);
    for (std::size_t i = 0; i < len; ++i) {
        s += digits[bytes[i] >> 4];
        s += digits[bytes[i] & 15];
    }
    return s;
}

inline std::string toHex(const std::vector<std::uint8_t> &bytes) { return toHex(bytes.data(), bytes.size()); }

// Throws std::invalid_argument on an odd length or a character that is no hex digit.
inline std::vector<std::uint8_t> fromHex(const std::string &hex)
{
    if (hex.size() % 2 != 0)
        throw std::invalid_argument("hex data of odd length");
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        throw std::invalid_argument("not a hex digit");
    };
    std::vector<std::uint8_t> out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(digit(hex[i]) << 4 | digit(hex[i + 1])));
    return out;
}

}  // namespace securesim

#endif
