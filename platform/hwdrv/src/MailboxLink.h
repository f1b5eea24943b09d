// One thread's connection to the simulator's mailbox socket. Each thread (and
// each process: a forked child never reuses its parent's link) has its own, so
// the simulator's replies, which go back on the requesting connection, reach
// exactly the caller that sent the request.
#ifndef HWDRV_MAILBOXLINK_H
#define HWDRV_MAILBOXLINK_H

#include <securesim/Wire.h>

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace hwdrv {

class MailboxLink {
public:
    // Broken: the simulator cannot be reached; Lost: the link that carried the
    // request went away, so its reply will never come.
    enum class Wait { Got, TimedOut, Broken, Lost };
    using Message = std::array<std::uint8_t, securesim::kMessageSize>;

    static MailboxLink &current();
    ~MailboxLink();

    bool connect();
    bool send(securesim::FrameKind kind, const void *payload, std::size_t length);
    Wait receiveMessage(std::uint8_t msgClass, Message &out, unsigned int timeoutMs);
    Wait receiveReply(securesim::FrameKind kind, std::vector<std::uint8_t> &payload, unsigned int timeoutMs);

private:
    MailboxLink() = default;
    // Closes the link; `lost` marks it as broken under a request still to be answered.
    void close(bool lost = false);
    bool takeStashed(std::uint8_t msgClass, Message &out);
    // One frame into mFrame, waiting at most timeoutMs (0: only what is there).
    ssize_t receiveFrame(long long timeoutMs);
    // Reads frames until one of `kind` (for messages: of `msgClass`) arrives, its payload
    // then at payload(); messages of other classes are kept for later receives.
    Wait await(securesim::FrameKind kind, std::uint8_t msgClass, unsigned int timeoutMs);
    const std::uint8_t *payload() const { return mFrame.get() + 1; }

    int mFd = -1;
    pid_t mOwner = 0;
    std::string mPath;
    std::deque<Message> mStash;
    // Receive buffer of the largest frame, made once per link and never cleared:
    // only the bytes a frame brings are read.
    std::unique_ptr<std::uint8_t[]> mFrame;
    std::size_t mFrameLen = 0;
    // The receive time-out set on mFd, so that it is set again only when it changes.
    long long mRecvTimeoutMs = 0;
    // The peer went away after a request was sent: no reply can come on a new link.
    bool mLost = false;
};

}  // namespace hwdrv

#endif
