/*
 * Carries test requests to the chip driver and brings the replies back. A caller looks up a class,
 * puts its data at a physical address, passes that address and length to an exchange, and fetches
 * the result from the address and length in the reply. Numbers in messages and blocks are written
 * byte by byte in little-endian order, whatever the host uses.
 */
#include "RawMailbox.h"

#include "hwdrv.h"

#include <cstring>

namespace rawmbx {

int classOf(const std::string &name)
{
    unsigned char cls = 0;
    return HwApi_MBX_QueryDynamicClass(3, name.c_str(), &cls) == 0 ? cls : -1;
}

bool put(std::uint32_t pa, const std::vector<std::uint8_t> &data)
{
    if (data.empty())
        return true;
    // The range has to be mapped before its address can be translated.
    if (!HwOS_MPool_Mapping(0, pa, static_cast<unsigned int>(data.size()), 1))
        return false;
    void *p = HwOS_PA2KSEG0(pa);
    if (!p)
        return false;
    std::memcpy(p, data.data(), data.size());
    // The copy went through the cached view, so it is flushed before anyone else looks; reading
    // back uses the uncached view instead.
    return HwOS_Dcache_Flush(p, data.size()) == 1;
}

std::vector<std::uint8_t> get(std::uint32_t pa, std::uint32_t len)
{
    // No length, no mapping and no translation all give an empty vector, so callers can't tell
    // them apart.
    if (len == 0 || !HwOS_MPool_Mapping(0, pa, len, 0))
        return {};
    auto *p = static_cast<const std::uint8_t *>(HwOS_PA2KSEG1(pa));
    return p ? std::vector<std::uint8_t>(p, p + len) : std::vector<std::uint8_t>();
}

namespace {

void putLe32(unsigned char *p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::uint32_t getLe32(const unsigned char *p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

}  // namespace

Reply exchange(std::uint8_t msgClass, std::uint8_t command, std::uint32_t addr, std::uint32_t len,
               std::uint16_t session, std::uint16_t marker, unsigned int waitMs)
{
    unsigned char msg[HWDRV_MBX_MSG_SIZE] = {};
    msg[0] = 3;
    msg[4] = 1;
    msg[9] = msgClass;
    msg[10] = command;
    msg[11] = 10;
    putLe32(msg + 12, addr);
    putLe32(msg + 16, len);
    msg[20] = static_cast<unsigned char>(session);
    msg[21] = static_cast<unsigned char>(session >> 8);
    msg[22] = static_cast<unsigned char>(marker);
    msg[23] = static_cast<unsigned char>(marker >> 8);
    Reply r;
    if (HwApi_MBX_SendMsg(msg) != 0)
        return r;
    // The reply is received into the same buffer. Clearing the parameters first keeps the
    // request's own address, length and marker from being taken for an answer when none arrives.
    std::memset(msg + 12, 0, 12);
    r.rc = HwApi_MBX_RecvMsg(msgClass, msg, waitMs, 2);
    r.addr = getLe32(msg + 12);
    r.len = getLe32(msg + 16);
    r.status = msg[20];
    r.marker = static_cast<std::uint16_t>(msg[22] | msg[23] << 8);
    return r;
}

std::vector<std::uint8_t> sfileBlock(const std::string &drmId, const std::string &path,
                                     const std::vector<std::uint8_t> &data)
{
    // The layout is 12 bytes of ID, 256 of path and 4 of length, 272 in all, then the data. Short
    // fields stay padded with zeros, longer ones are cut, and a path of 256 characters has no
    // terminator.
    std::vector<std::uint8_t> block(272 + data.size(), 0);
    std::memcpy(block.data(), drmId.data(), std::min<std::size_t>(drmId.size(), 12));
    std::memcpy(block.data() + 12, path.data(), std::min<std::size_t>(path.size(), 256));
    putLe32(block.data() + 268, static_cast<std::uint32_t>(data.size()));
    std::copy(data.begin(), data.end(), block.begin() + 272);
    return block;
}

}  // namespace rawmbx
