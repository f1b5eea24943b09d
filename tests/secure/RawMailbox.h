// Mailbox exchanges straight through the chip driver, as a client of the
// secure world would make them, for tests of the simulator itself.
#ifndef TESTS_SECURE_RAWMAILBOX_H
#define TESTS_SECURE_RAWMAILBOX_H

#include <cstdint>
#include <string>
#include <vector>

namespace rawmbx {

constexpr unsigned int kReplyWaitMs = 10000;

struct Reply {
    int rc = -1;  // HwApi_MBX_RecvMsg's result
    std::uint8_t status = 0;
    std::uint32_t addr = 0;
    std::uint32_t len = 0;
    std::uint16_t marker = 0;  // the request's spare bytes, returned unchanged
};

// The class of an application, or -1.
int classOf(const std::string &name);
// Maps physical memory (the window) and writes `data` at `pa`.
bool put(std::uint32_t pa, const std::vector<std::uint8_t> &data);
std::vector<std::uint8_t> get(std::uint32_t pa, std::uint32_t len);
Reply exchange(std::uint8_t msgClass, std::uint8_t command, std::uint32_t addr, std::uint32_t len,
               std::uint16_t session = 1, std::uint16_t marker = 0, unsigned int waitMs = kReplyWaitMs);
// The 272-byte parameter block of the secure-file commands, followed by data.
std::vector<std::uint8_t> sfileBlock(const std::string &drmId, const std::string &path,
                                     const std::vector<std::uint8_t> &data);

}  // namespace rawmbx

#endif
