// The C entry points of the mailbox. Messages travel to the simulator over the
// calling thread's link; class registration is kept per process, as the chip
// keeps it per client.
#include "hwdrv.h"

#include "MailboxLink.h"
#include "ProcessId.h"

#include <bitset>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#define HWDRV_EXPORT __attribute__((visibility("default")))

using hwdrv::MailboxLink;
using securesim::FrameKind;

namespace {

constexpr std::size_t kClassNameMax = 8;
constexpr unsigned int kQueryTimeoutMs = 60000;

class Registrations {
public:
    static Registrations &instance()
    {
        static Registrations r;
        return r;
    }

    int add(unsigned char msgClass)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        resetAfterFork();
        if (mClasses.test(msgClass))
            return HWDRV_MBX_ALREADY_REGISTERED;
        mClasses.set(msgClass);
        return 0;
    }

    int remove(unsigned char msgClass)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        resetAfterFork();
        if (!mClasses.test(msgClass))
            return HWDRV_MBX_ERR_NOT_REGISTERED;
        mClasses.reset(msgClass);
        return 0;
    }

private:
    // A forked child is a new mailbox client: it starts with nothing registered.
    void resetAfterFork()
    {
        pid_t self = hwdrv::currentProcessId();
        if (mOwner != self) {
            mClasses.reset();
            mOwner = self;
        }
    }

    std::mutex mMutex;
    pid_t mOwner = 0;
    std::bitset<256> mClasses;
};

}  // namespace

extern "C" {

HWDRV_EXPORT int HwApi_MBX_Init(int role, int flags, unsigned int timeoutMs)
{
    (void)role;
    (void)flags;
    (void)timeoutMs;  // the simulator is there or not: a connect does not wait
    return MailboxLink::current().connect() ? 0 : HWDRV_MBX_ERR_LINK;
}

HWDRV_EXPORT int HwApi_MBX_Enable(int enable)
{
    (void)enable;
    return 0;
}

HWDRV_EXPORT int HwApi_MBX_QueryDynamicClass(int peer, const char *name, unsigned char *classNum)
{
    (void)peer;
    if (!name || !classNum)
        return HWDRV_MBX_ERR_ARGUMENT;
    MailboxLink &link = MailboxLink::current();
    if (!link.send(FrameKind::Query, name, strnlen(name, kClassNameMax)))
        return HWDRV_MBX_ERR_LINK;
    std::vector<std::uint8_t> reply;
    switch (link.receiveReply(FrameKind::QueryReply, reply, kQueryTimeoutMs)) {
    case MailboxLink::Wait::Got:
        break;
    case MailboxLink::Wait::TimedOut:
        return HWDRV_MBX_ERR_TIMEOUT;
    case MailboxLink::Wait::Broken:
    case MailboxLink::Wait::Lost:
        return HWDRV_MBX_ERR_LINK;
    }
    if (reply.size() != 2 || reply[0] != 0)
        return HWDRV_MBX_ERR_UNKNOWN;
    *classNum = reply[1];
    return 0;
}

HWDRV_EXPORT int HwApi_MBX_RegisterMSG(unsigned char classNum, int queueSize)
{
    (void)queueSize;
    return Registrations::instance().add(classNum);
}

HWDRV_EXPORT int HwDrv_MBX_UnRegisterMSG(unsigned char classNum, int queueSize)
{
    (void)queueSize;
    return Registrations::instance().remove(classNum);
}

HWDRV_EXPORT int HwApi_MBX_SendMsg(void *msg)
{
    if (!msg)
        return HWDRV_MBX_ERR_ARGUMENT;
    return MailboxLink::current().send(FrameKind::Message, msg, HWDRV_MBX_MSG_SIZE) ? 0 : HWDRV_MBX_ERR_LINK;
}

HWDRV_EXPORT int HwApi_MBX_RecvMsg(unsigned char classNum, void *msg, unsigned int timeoutMs, int flag)
{
    (void)flag;  // always a blocking receive bounded by timeoutMs
    if (!msg)
        return HWDRV_MBX_ERR_ARGUMENT;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    MailboxLink::Message m;
    switch (MailboxLink::current().receiveMessage(classNum, m, timeoutMs)) {
    case MailboxLink::Wait::Got:
        std::memcpy(msg, m.data(), m.size());
        return 0;
    case MailboxLink::Wait::TimedOut:
        return HWDRV_MBX_ERR_TIMEOUT;
    case MailboxLink::Wait::Lost:
        return HWDRV_MBX_ERR_LINK;
    case MailboxLink::Wait::Broken:
        // No simulator to wait for; the time-out still holds, so a caller that
        // receives in a loop waits instead of spinning.
        std::this_thread::sleep_until(deadline);
        return HWDRV_MBX_ERR_LINK;
    }
    return HWDRV_MBX_ERR_LINK;
}

}  // extern "C"
