/*
 * Answers the library's driver and lock calls from process memory, so that a test can run a whole
 * exchange in one thread. Sending records the request, runs the test's handler at once and stores
 * the answer under the message class; receiving hands that answer out once. Physical addresses
 * resolve to byte vectors created by the mapping call, so a range has to be mapped before result
 * data can be placed in it. All state lives in function-local statics shared by the tests, and
 * reset() has to run between them.
 */
#include "fake_secure.h"

#include <cstring>
#include <map>

#include "hwdrv.h"
#include "pvlock.h"

namespace fake {
namespace {

std::map<uint32_t, std::vector<uint8_t>> &ranges()
{
    static std::map<uint32_t, std::vector<uint8_t>> r;
    return r;
}

struct Pending {
    bool present = false;
    TeecMbxMsg msg{};
};
// Holds one answer per class: a second send on the same class before a receive replaces the first.
std::map<uint8_t, Pending> &replies()
{
    static std::map<uint8_t, Pending> r;
    return r;
}

}  // namespace

Driver &driver()
{
    static Driver d;
    return d;
}

Lock &lock()
{
    static Lock l;
    return l;
}

void reset()
{
    // Assigning fresh values restores the defaults, the handler included, while references
    // obtained earlier from driver() stay valid.
    driver() = Driver{};
    lock() = Lock{};
    ranges().clear();
    replies().clear();
}

uint8_t *phys(uint32_t pa)
{
    auto &r = ranges();
    // Finds the first range that starts after pa and steps back to the one starting at or below
    // it. With 0x200 bytes at 0x1000, address 0x11FF is offset 0x1FF and resolves, while 0x1200 is
    // past the end and gives null.
    auto it = r.upper_bound(pa);
    if (it == r.begin())
        return nullptr;
    --it;
    if (pa - it->first >= it->second.size())
        return nullptr;
    return it->second.data() + (pa - it->first);
}

}  // namespace fake

using fake::driver;

extern "C" {

int HwOS_Init(void) { return 0; }
int HwDrv_MMIO_Init(void) { return 0; }
int HwOS_MPool_Init(void) { return 0; }
void HwOS_MPool_SetDbgLevel(int) {}

int HwOS_MPool_Mapping(unsigned int, unsigned int pa, unsigned int len, unsigned int)
{
    if (len == 0)
        return 0;
    auto &v = fake::ranges()[pa];
    // Mapping the same start again only enlarges the range and keeps its bytes. Growing may move
    // the storage, so pointers taken from phys() before may no longer hold.
    if (v.size() < len)
        v.resize(len);
    return 1;
}

void *HwOS_PA2KSEG0(unsigned int pa) { return fake::phys(pa); }
void *HwOS_PA2KSEG1(unsigned int pa) { return fake::phys(pa); }

int HwOS_Dcache_Flush(void *, size_t)
{
    driver().flushes++;
    return 1;
}

int HwApi_MBX_Init(int role, int flags, unsigned int timeoutMs)
{
    driver().initArgs = {role, flags, static_cast<int>(timeoutMs)};
    return driver().initResult;
}

int HwApi_MBX_Enable(int) { return 0; }

int HwApi_MBX_QueryDynamicClass(int, const char *name, unsigned char *classNum)
{
    driver().queried.emplace_back(name);
    if (driver().queryResult == 0)
        *classNum = driver().classForQuery;
    return driver().queryResult;
}

int HwApi_MBX_RegisterMSG(unsigned char classNum, int)
{
    // 4 is recorded like 0 because the library accepts both as registered.
    if (driver().registerResult == 0 || driver().registerResult == 4)
        driver().registered.push_back(classNum);
    return driver().registerResult;
}

int HwDrv_MBX_UnRegisterMSG(unsigned char classNum, int)
{
    auto &r = driver().registered;
    for (auto it = r.begin(); it != r.end(); ++it) {
        if (*it == classNum) {
            r.erase(it);
            // Removes one entry per call and leaves the loop at once, since erasing invalidates
            // the iterator.
            break;
        }
    }
    return driver().unregisterResult;
}

int HwApi_MBX_SendMsg(void *msg)
{
    TeecMbxMsg req;
    std::memcpy(&req, msg, sizeof(req));
    driver().sent.push_back(req);
    uint32_t pa = 0, len = 0;
    std::memcpy(&pa, &req.u8Parameters[0], 4);
    std::memcpy(&len, &req.u8Parameters[4], 4);
    // The handler runs before any result is written, because the result may land on the same
    // window bytes as the input.
    fake::Reply reply = driver().handler(req, len ? fake::phys(pa) : nullptr);
    if (reply.sendFails)
        return 1;
    // The answer starts as a copy of the request, so fields not overwritten below echo back. Byte
    // 8 changes meaning from session number to status.
    TeecMbxMsg ans = req;
    uint32_t resultPa = driver().resultPa ? driver().resultPa : SHMPhyAddr;
    uint32_t named = reply.namedLen == UINT32_MAX ? static_cast<uint32_t>(reply.data.size()) : reply.namedLen;
    if (!reply.data.empty())
        std::memcpy(fake::phys(resultPa), reply.data.data(), reply.data.size());
    std::memcpy(&ans.u8Parameters[0], &resultPa, 4);
    std::memcpy(&ans.u8Parameters[4], &named, 4);
    ans.u8Parameters[8] = reply.status;
    fake::replies()[req.u8MsgClass] = {true, ans};
    return 0;
}

int HwApi_MBX_RecvMsg(unsigned char classNum, void *msg, unsigned int, int)
{
    driver().recvCalls++;
    // A lost link takes precedence over the timeouts and leaves a stored answer in place.
    if (driver().recvLinkLost)
        return HWDRV_MBX_ERR_LINK;
    if (driver().recvFailuresBeforeReply > 0) {
        driver().recvFailuresBeforeReply--;
        return HWDRV_MBX_ERR_TIMEOUT;
    }
    auto &p = fake::replies()[classNum];
    if (!p.present)
        return HWDRV_MBX_ERR_TIMEOUT;
    std::memcpy(msg, &p.msg, sizeof(p.msg));
    p.present = false;
    return 0;
}

int CreateSemValue(int) { return 5; }

int semaphore_p(int)
{
    auto &l = fake::lock();
    // Never blocks; taking a lock that is already held is only noted.
    if (l.holders > 0)
        l.nested = true;
    l.holders++;
    l.takes++;
    return 0;
}

int semaphore_v(int)
{
    fake::lock().holders--;
    return 0;
}

}  // extern "C"
