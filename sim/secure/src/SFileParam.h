// The parameter block that the client library sends with every secure-file
// command: DRM identifier, path, data length and the data.
#ifndef SECURESIM_SFILEPARAM_H
#define SECURESIM_SFILEPARAM_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace securesim {

struct SFileParam {
    std::string drmId;  // up to 12 characters, no terminator needed
    std::string path;   // up to 256 characters, no terminator needed
    std::vector<std::uint8_t> data;
};

constexpr std::size_t kSFileDrmIdLen = 12;
constexpr std::size_t kSFilePathLen = 256;
constexpr std::size_t kSFileHeaderLen = 272;

// Nothing when the block is shorter than its header or than the length it names.
std::optional<SFileParam> parseSFileParam(const std::vector<std::uint8_t> &block);

}  // namespace securesim

#endif
