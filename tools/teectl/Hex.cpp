/*
 * Converts between hex text and bytes, one function for each direction.
 */
#include "Hex.h"

#include <cctype>
#include <cstdio>

namespace teectl {

std::optional<std::vector<uint8_t>> parseHex(const std::string &text)
{
    std::vector<uint8_t> out;
    int high = -1;
    for (char c : text) {
        if (c == ' ' || c == ':' || c == '\t')
            continue;
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        // high is the first digit of a pair, or -1 between pairs; separators leave it alone, so "0
        // a" gives 0x0a.
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<uint8_t>(high << 4 | v));
            high = -1;
        }
    }
    // A digit without a partner, as in "abc", fails the whole text, while empty text gives an
    // empty vector.
    if (high >= 0)
        return std::nullopt;
    return out;
}

std::string formatHex(const uint8_t *data, size_t len)
{
    std::string out;
    char b[4];
    for (size_t i = 0; i < len; i++) {
        snprintf(b, sizeof(b), "%02x", data[i]);
        out += b;
        out += (i % 16 == 15 || i + 1 == len) ? '\n' : ' ';
    }
    return out;
}

}  // namespace teectl
