#include "MailboxLink.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace hwdrv {

using securesim::FrameKind;
using Clock = std::chrono::steady_clock;

MailboxLink &MailboxLink::current()
{
    thread_local MailboxLink link;
    return link;
}

MailboxLink::~MailboxLink()
{
    close();
}

void MailboxLink::close(bool lost)
{
    mLost = lost;
    // A forked child closes only its own copy of the parent's descriptor.
    if (mFd >= 0)
        ::close(mFd);
    mFd = -1;
    mStash.clear();
}

bool MailboxLink::connect()
{
    std::string path = securesim::mailboxPath();
    if (mFd >= 0 && mOwner == getpid() && path == mPath)
        return true;
    close();
    int fd = securesim::connectMailbox(path);
    if (fd < 0)
        return false;
    mFd = fd;
    mLost = false;
    mOwner = getpid();
    mPath = path;
    return true;
}

bool MailboxLink::send(FrameKind kind, const void *payload, std::size_t length)
{
    if (length + 1 > securesim::kMaxFrame || !connect())
        return false;
    std::vector<std::uint8_t> frame(length + 1);
    frame[0] = static_cast<std::uint8_t>(kind);
    std::memcpy(frame.data() + 1, payload, length);
    for (;;) {
        ssize_t n = ::send(mFd, frame.data(), frame.size(), MSG_NOSIGNAL);
        if (n == static_cast<ssize_t>(frame.size()))
            return true;
        if (n < 0 && errno == EINTR)
            continue;
        close(true);
        return false;
    }
}

bool MailboxLink::takeStashed(std::uint8_t msgClass, Message &out)
{
    for (auto it = mStash.begin(); it != mStash.end(); ++it) {
        if ((*it)[securesim::kMessageClassOffset] == msgClass) {
            out = *it;
            mStash.erase(it);
            return true;
        }
    }
    return false;
}

MailboxLink::Wait MailboxLink::receiveMessage(std::uint8_t msgClass, Message &out, unsigned int timeoutMs)
{
    if (takeStashed(msgClass, out))
        return Wait::Got;
    std::vector<std::uint8_t> payload;
    Wait w = await(FrameKind::Message, msgClass, payload, timeoutMs);
    if (w == Wait::Got)
        std::memcpy(out.data(), payload.data(), out.size());
    return w;
}

MailboxLink::Wait MailboxLink::receiveReply(FrameKind kind, std::vector<std::uint8_t> &payload,
                                            unsigned int timeoutMs)
{
    return await(kind, 0, payload, timeoutMs);
}

MailboxLink::Wait MailboxLink::await(FrameKind kind, std::uint8_t msgClass, std::vector<std::uint8_t> &payload,
                                     unsigned int timeoutMs)
{
    // A reply travels on the link its request took; a new link would wait for nothing.
    if (mFd < 0 && mLost)
        return Wait::Lost;
    if (!connect())
        return Wait::Broken;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::vector<std::uint8_t> frame(securesim::kMaxFrame);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left < 0)
            return Wait::TimedOut;
        pollfd pfd {mFd, POLLIN, 0};
        int ready = poll(&pfd, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            return Wait::TimedOut;
        ssize_t n = ready > 0 ? recv(mFd, frame.data(), frame.size(), 0) : -1;
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            close(true);
            return Wait::Lost;
        }
        auto got = static_cast<FrameKind>(frame[0]);
        bool isMessage = got == FrameKind::Message && n == 1 + securesim::kMessageSize;
        if (isMessage && (kind != FrameKind::Message || frame[1 + securesim::kMessageClassOffset] != msgClass)) {
            Message m;
            std::memcpy(m.data(), frame.data() + 1, m.size());
            mStash.push_back(m);
            continue;
        }
        // A late reply to a request that already timed out is of no use to anyone.
        if (got != kind)
            continue;
        payload.assign(frame.begin() + 1, frame.begin() + n);
        return Wait::Got;
    }
}

}  // namespace hwdrv
