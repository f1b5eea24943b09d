#include "MailboxLink.h"

#include "ProcessId.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <new>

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
    if (mFd >= 0 && mOwner == currentProcessId() && path == mPath)
        return true;
    close();
    // The receive buffer is there before any request goes out, so no reply is lost for it.
    if (!mFrame)
        mFrame.reset(new (std::nothrow) std::uint8_t[securesim::kMaxFrame]);
    int fd = mFrame ? securesim::connectMailbox(path) : -1;
    if (fd < 0)
        return false;
    mFd = fd;
    mLost = false;
    mOwner = currentProcessId();
    mRecvTimeoutMs = 0;
    mPath = path;
    return true;
}

bool MailboxLink::send(FrameKind kind, const void *payload, std::size_t length)
{
    if (length + 1 > securesim::kMaxFrame || !connect())
        return false;
    for (;;) {
        ssize_t n = securesim::sendFrame(mFd, kind, payload, length, MSG_NOSIGNAL);
        if (n == static_cast<ssize_t>(length + 1))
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
    Wait w = await(FrameKind::Message, msgClass, timeoutMs);
    if (w == Wait::Got)
        std::memcpy(out.data(), payload(), out.size());
    return w;
}

MailboxLink::Wait MailboxLink::receiveReply(FrameKind kind, std::vector<std::uint8_t> &payload,
                                            unsigned int timeoutMs)
{
    Wait w = await(kind, 0, timeoutMs);
    if (w == Wait::Got)
        payload.assign(this->payload(), this->payload() + mFrameLen - 1);
    return w;
}

ssize_t MailboxLink::receiveFrame(long long timeoutMs)
{
    if (timeoutMs == 0)
        return recv(mFd, mFrame.get(), securesim::kMaxFrame, MSG_DONTWAIT);
    // A blocking receive bounded by the socket's time-out: one system call where a
    // poll before it would make two.
    if (timeoutMs != mRecvTimeoutMs) {
        timeval limit {static_cast<time_t>(timeoutMs / 1000), static_cast<suseconds_t>(timeoutMs % 1000 * 1000)};
        if (setsockopt(mFd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) != 0)
            return -1;
        mRecvTimeoutMs = timeoutMs;
    }
    return recv(mFd, mFrame.get(), securesim::kMaxFrame, 0);
}

MailboxLink::Wait MailboxLink::await(FrameKind kind, std::uint8_t msgClass, unsigned int timeoutMs)
{
    // A reply travels on the link its request took; a new link would wait for nothing.
    if (mFd < 0 && mLost)
        return Wait::Lost;
    if (!connect())
        return Wait::Broken;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // The first wait takes the whole time-out, so that the socket's setting usually stays.
    long long left = timeoutMs;
    for (;; left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()) {
        if (left < 0)
            return Wait::TimedOut;
        ssize_t n = receiveFrame(left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return Wait::TimedOut;
        if (n <= 0) {
            close(true);
            return Wait::Lost;
        }
        const std::uint8_t *frame = mFrame.get();
        auto got = static_cast<FrameKind>(frame[0]);
        bool isMessage = got == FrameKind::Message && n == 1 + securesim::kMessageSize;
        if (isMessage && (kind != FrameKind::Message || frame[1 + securesim::kMessageClassOffset] != msgClass)) {
            Message m;
            std::memcpy(m.data(), frame + 1, m.size());
            mStash.push_back(m);
            continue;
        }
        // A late reply to a request that already timed out is of no use to anyone, and a
        // message frame of the wrong size carries no message.
        if (got != kind || (kind == FrameKind::Message && !isMessage))
            continue;
        mFrameLen = static_cast<std::size_t>(n);
        return Wait::Got;
    }
}

}  // namespace hwdrv
