/*
 * Serves mailbox clients over a local socket in a single poll loop. Each accepted connection gets
 * an id, and its frames are handed by kind to the message, query or control handling of the world
 * object. Replies go out at once or wait in a pending list until they are due; the same list sets
 * the poll timeout. listen must succeed before run, which returns when the stop descriptor becomes
 * ready or poll fails.
 */
#include "MailboxServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace securesim {

MailboxServer::~MailboxServer()
{
    for (auto &[id, conn] : mConns)
        ::close(conn.fd);
    if (mSpareFd >= 0)
        ::close(mSpareFd);
    // mPath is set together with mListenFd, so the socket file is removed only by a server that
    // got as far as listening.
    if (mListenFd >= 0) {
        ::close(mListenFd);
        unlink(mPath.c_str());
    }
}

bool MailboxServer::listen(const std::string &path, std::string &error)
{
    sockaddr_un addr {};
    // The terminating zero must fit as well, hence >=: with a 108-byte sun_path the longest path
    // is 107 characters.
    if (path.size() >= sizeof(addr.sun_path)) {
        error = "socket path too long: " + path;
        return false;
    }
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    // bind fails if the file exists, so a leftover is removed first. This removes the file of a
    // running server too, so that case must be ruled out before the call.
    unlink(path.c_str());
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0 ||
        chmod(path.c_str(), 0600) != 0 || ::listen(fd, 64) != 0) {
        error = "cannot listen on " + path + ": " + std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    mListenFd = fd;
    mPath = path;
    mSpareFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    return true;
}

void MailboxServer::run(int stopFd)
{
    std::vector<pollfd> fds;
    std::vector<std::uint64_t> ids;
    for (;;) {
        // The list is rebuilt each round because connections come and go. Slots 0 and 1 are the
        // stop and listening descriptors, and ids runs parallel to fds, with two dummies for them.
        // After EINTR the events are still 0, so nothing is served by mistake.
        fds.assign({{stopFd, POLLIN, 0}, {mListenFd, POLLIN, 0}});
        ids.assign(2, 0);
        for (const auto &[id, conn] : mConns) {
            fds.push_back({conn.fd, POLLIN, 0});
            ids.push_back(id);
        }
        int ready = poll(fds.data(), fds.size(), pollTimeoutMs());
        if (ready < 0 && errno != EINTR) {
            std::perror("securesimd: poll");
            return;
        }
        if (fds[0].revents)
            return;
        if (fds[1].revents & POLLIN)
            accept();
        for (std::size_t i = 2; i < fds.size(); ++i)
            if (fds[i].revents)
                serve(ids[i]);
        // Runs after a timeout as well, since a due reply makes no descriptor ready.
        releaseDue();
    }
}

// Only the simulator's own user (or root) may talk to the secure world.
void MailboxServer::accept()
{
    int fd = accept4(mListenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        if (errno == EMFILE || errno == ENFILE)
            turnAwayOne();
        return;
    }
    ucred cred {};
    socklen_t len = sizeof(cred);
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || (cred.uid != geteuid() && cred.uid != 0)) {
        std::fprintf(stderr, "securesimd: refused a client of uid %u\n", cred.uid);
        ::close(fd);
        return;
    }
    if (connectionsOf(cred.pid) >= kMaxConnectionsPerClient) {
        std::fprintf(stderr, "securesimd: refused client %d: %zu links already\n", cred.pid,
                     kMaxConnectionsPerClient);
        ::close(fd);
        return;
    }
    // Ids count up and are not the descriptor number, which the kernel reuses after a close; a
    // pending reply therefore cannot reach a later client.
    mConns[mNextId++] = Conn {fd, cred.pid};
}

// Out of descriptors: the waiting client would keep the listening socket readable and
// the loop spinning. The spare descriptor makes room to accept it and close it.
void MailboxServer::turnAwayOne()
{
    if (mSpareFd >= 0)
        ::close(mSpareFd);
    int fd = accept4(mListenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) {
        std::fprintf(stderr, "securesimd: out of descriptors, a client was turned away\n");
        ::close(fd);
    }
    mSpareFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
}

std::size_t MailboxServer::connectionsOf(pid_t pid) const
{
    return static_cast<std::size_t>(
        std::count_if(mConns.begin(), mConns.end(), [&](const auto &entry) { return entry.second.pid == pid; }));
}

void MailboxServer::serve(std::uint64_t id)
{
    // The accepted socket is a blocking one, so MSG_DONTWAIT keeps a single client from stalling
    // the loop. SOCK_SEQPACKET keeps message borders, so one recv yields one frame.
    ssize_t n = recv(mConns.at(id).fd, mFrame.get(), kMaxFrame, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (n <= 0) {
        drop(id);
        return;
    }
    onFrame(id, mFrame.get(), static_cast<std::size_t>(n));
}

void MailboxServer::drop(std::uint64_t id)
{
    auto before = mPending.size();
    // Waiting replies must go along with the connection, because sending one later would look up
    // an id that mConns no longer holds.
    mPending.erase(std::remove_if(mPending.begin(), mPending.end(), [&](const Pending &p) { return p.conn == id; }),
                   mPending.end());
    if (mVerbose || before != mPending.size())
        std::fprintf(stderr, "securesimd: client %d left, %zu reply(s) dropped\n", mConns.at(id).pid,
                     before - mPending.size());
    ::close(mConns.at(id).fd);
    mConns.erase(id);
}

void MailboxServer::onFrame(std::uint64_t id, const std::uint8_t *frame, std::size_t len)
{
    // serve drops the connection on an empty read, so len is at least 1 and the kind byte exists.
    const auto kind = static_cast<FrameKind>(frame[0]);
    const std::uint8_t *payload = frame + 1;
    const std::size_t payloadLen = len - 1;
    if (kind == FrameKind::Message && payloadLen == kMessageSize) {
        onMessage(id, payload);
    } else if (kind == FrameKind::Query) {
        std::string name(reinterpret_cast<const char *>(payload), strnlen(reinterpret_cast<const char *>(payload), payloadLen));
        auto cls = mWorld.queryClass(name);
        // The first byte is 0 for a known name and 1 for an unknown one, the second is the class:
        // a name with class 0x40 gives 0, 0x40.
        std::uint8_t reply[2] = {static_cast<std::uint8_t>(cls ? 0 : 1), cls.value_or(0)};
        sendFrame(id, FrameKind::QueryReply, reply, sizeof reply);
    } else if (kind == FrameKind::Control) {
        std::string reply = mWorld.control().handle(std::string(reinterpret_cast<const char *>(payload), payloadLen), mLive);
        sendFrame(id, FrameKind::ControlReply, reply.data(), reply.size());
    } else {
        std::fprintf(stderr, "securesimd: client %d sent a bad frame (kind %u, %zu bytes)\n", mConns.at(id).pid,
                     frame[0], len);
    }
}

void MailboxServer::onMessage(std::uint64_t id, const std::uint8_t *payload)
{
    MbxMessage request;
    std::memcpy(request.data(), payload, request.size());
    Decision d = mWorld.onRequest(request, mConns.at(id).pid, mPending.size());
    if (mVerbose)
        std::fprintf(stderr, "securesimd: pid %d class 0x%02x command %u -> status %u%s\n", mConns.at(id).pid,
                     request[kMessageClassOffset], request[10], d.reply[20], d.answer ? "" : " (no answer)");
    if (d.answer && d.delayMs == 0) {
        sendFrame(id, FrameKind::Message, d.reply.data(), d.reply.size());
        return;
    }
    // A request that gets no answer is stored too, with its timed flag false. It is not released
    // by time, but it counts in the number passed to onRequest until its client leaves.
    mPending.push_back({id, d.answer, Clock::now() + std::chrono::milliseconds(d.delayMs), d});
}

void MailboxServer::sendFrame(std::uint64_t id, FrameKind kind, const void *payload, std::size_t len)
{
    // MSG_NOSIGNAL turns a vanished client into an error instead of a SIGPIPE that would end the
    // process. With MSG_DONTWAIT a client that does not read loses its reply rather than blocking
    // the others. The expected length includes the kind byte.
    if (securesim::sendFrame(mConns.at(id).fd, kind, payload, len, MSG_NOSIGNAL | MSG_DONTWAIT) != ssize_t(len + 1))
        std::fprintf(stderr, "securesimd: reply to client %d lost: %s\n", mConns.at(id).pid, std::strerror(errno));
}

void MailboxServer::releaseDue()
{
    const auto now = Clock::now();
    std::vector<Pending> due;
    // Moves the entries that stay to the front in their old order and the due ones behind them.
    // The due ones are copied out and erased before sending, then sorted so that the earliest
    // deadline goes first.
    auto split = std::stable_partition(mPending.begin(), mPending.end(),
                                       [&](const Pending &p) { return !p.timed || p.due > now; });
    due.assign(split, mPending.end());
    mPending.erase(split, mPending.end());
    std::sort(due.begin(), due.end(), [](const Pending &a, const Pending &b) { return a.due < b.due; });
    for (const Pending &p : due) {
        mWorld.beforeDelayedReply(p.decision);
        sendFrame(p.conn, FrameKind::Message, p.decision.reply.data(), p.decision.reply.size());
    }
}

int MailboxServer::pollTimeoutMs() const
{
    int timeout = -1;
    const auto now = Clock::now();
    for (const Pending &p : mPending) {
        if (!p.timed)
            continue;
        // The cast drops fractions, so 1 is added: with 4.6 ms left the result is 5, and poll does
        // not wake just before the deadline and spin. An overdue entry is raised to 0.
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(p.due - now).count() + 1;
        int t = static_cast<int>(std::max<long long>(0, ms));
        timeout = timeout < 0 ? t : std::min(timeout, t);
    }
    // Still -1 when no timed reply is waiting, which lets poll sleep until a descriptor is ready.
    return timeout;
}

}  // namespace securesim
