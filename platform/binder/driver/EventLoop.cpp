#include "EventLoop.h"

#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <stdio.h>
#include <string.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <chrono>

#include "Socket.h"

namespace binderd {

using namespace android::ipc;

namespace {

// A process whose connections fall this far behind, all together, loses the
// connection that went past it rather than hold the driver's memory.
constexpr size_t kMaxQueuedBytes = 32 * 1024 * 1024;
// Messages read from one connection before the others get their turn.
constexpr int kBurst = 32;
// Messages taken by one read.
constexpr int kBatch = 4;
constexpr uint64_t kListenKey = 0;
constexpr uint64_t kStopKey = UINT64_MAX;
constexpr uint64_t kWatchedKey = uint64_t(1) << 62;  // | the descriptor
constexpr std::chrono::microseconds kSpin(50);

}  // namespace

EventLoop::EventLoop(int listenFd, std::set<uid_t> allowedUids)
    : mListenFd(listenFd),
      mAllowedUids(std::move(allowedUids)),
      mEpoll(epoll_create1(EPOLL_CLOEXEC)),
      mSpareFd(open("/dev/null", O_RDONLY | O_CLOEXEC)),
      mDriver(*this),
      mIn(kMaxMessage * kBatch) {
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = kListenKey;
    epoll_ctl(mEpoll, EPOLL_CTL_ADD, mListenFd, &ev);
}

EventLoop::~EventLoop() {
    for (auto& [id, c] : mConns) ::close(c.fd);
    if (mSpareFd >= 0) ::close(mSpareFd);
    ::close(mEpoll);
}

void EventLoop::watch(int conn, bool wantWrite) {
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP | (wantWrite ? uint32_t(EPOLLOUT) : 0u);
    ev.data.u64 = static_cast<uint64_t>(conn);
    epoll_ctl(mEpoll, EPOLL_CTL_MOD, mConns[conn].fd, &ev);
}

void EventLoop::watchFd(int fd, std::function<void()> onReadable) {
    mWatched[fd] = std::move(onReadable);
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = kWatchedKey | uint64_t(fd);
    epoll_ctl(mEpoll, EPOLL_CTL_ADD, fd, &ev);
}

void EventLoop::unwatchFd(int fd) {
    epoll_ctl(mEpoll, EPOLL_CTL_DEL, fd, nullptr);
    mWatched.erase(fd);
}

// The socket's directory keeps other users out; this holds even when it is opened.
bool EventLoop::admits(uid_t uid) {
    if (uid == geteuid() || mAllowedUids.count(uid)) return true;
    if (mRefusedUids.insert(uid).second) fprintf(stderr, "binderd: refusing connections of uid %u\n", uid);
    return false;
}

void EventLoop::acceptPending() {
    while (accept()) {
    }
}

// Out of descriptors, the listening socket stays readable: a newcomer that
// cannot be served is accepted on the spare descriptor and closed at once,
// rather than left to time out while the loop spins on it.
bool EventLoop::refuseOne() {
    if (!mOutOfDescriptors) fprintf(stderr, "binderd: out of descriptors, refusing new connections\n");
    mOutOfDescriptors = true;
    if (mSpareFd < 0) return false;
    ::close(mSpareFd);
    const int fd = accept4(mListenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) ::close(fd);
    mSpareFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    return fd >= 0;
}

bool EventLoop::accept() {
    const int fd = accept4(mListenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0 && (errno == EMFILE || errno == ENFILE)) return refuseOne();
    if (fd < 0) return false;
    if (mOutOfDescriptors) fprintf(stderr, "binderd: accepting connections again\n");
    mOutOfDescriptors = false;
    ucred cred{};
    socklen_t len = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || !admits(cred.uid)) {
        ::close(fd);
        return true;
    }
    const int conn = mNextConn++;
    mConns[conn].fd = fd;
    mConns[conn].owner = cred.pid;
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP;
    ev.data.u64 = static_cast<uint64_t>(conn);
    epoll_ctl(mEpoll, EPOLL_CTL_ADD, fd, &ev);
    mDriver.onConnect(conn, cred.pid, cred.uid);
    return true;
}

// Reads what the connection has, a batch per system call, up to a burst
// before the others get their turn. A batch that comes back short has
// emptied the socket, so no read is spent to learn that it is empty.
void EventLoop::readFrom(int conn) {
    mmsghdr msgs[kBatch];
    iovec iovs[kBatch];
    for (int done = 0; done < kBurst && !mToClose.count(conn);) {
        auto it = mConns.find(conn);
        if (it == mConns.end()) return;
        for (int i = 0; i < kBatch; i++) {
            iovs[i] = {mIn.data() + size_t(i) * kMaxMessage, kMaxMessage};
            msgs[i] = mmsghdr{};
            msgs[i].msg_hdr.msg_iov = &iovs[i];
            msgs[i].msg_hdr.msg_iovlen = 1;
        }
        const int n = recvmmsg(it->second.fd, msgs, kBatch, MSG_DONTWAIT, nullptr);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return;
        if (n <= 0) return close(conn);
        for (int i = 0; i < n && !mToClose.count(conn); i++) {
            const uint8_t* buf = mIn.data() + size_t(i) * kMaxMessage;
            // An empty record is the peer's end.
            if (msgs[i].msg_len == 0) return close(conn);
            const bool truncated = (msgs[i].msg_hdr.msg_flags & MSG_TRUNC) != 0;
            mDriver.onMessage(conn, buf, truncated ? kMaxMessage : msgs[i].msg_len, truncated);
        }
        if (n < kBatch) return;
        done += n;
    }
}

void EventLoop::send(int conn, const MsgHeader& hdr, const void* data, const uint32_t* offsets) {
    auto it = mConns.find(conn);
    if (it == mConns.end() || mToClose.count(conn)) return;
    Connection& c = it->second;
    if (c.out.empty() && sendMessage(c.fd, hdr, data, offsets) == 0) return;
    // Could not go now: keep a copy and write it when the reader catches up.
    std::vector<uint8_t> msg(sizeof hdr + payloadSize(hdr.dataSize, hdr.objectCount), 0);
    memcpy(msg.data(), &hdr, sizeof hdr);
    if (hdr.dataSize > 0) memcpy(msg.data() + sizeof hdr, data, hdr.dataSize);
    if (hdr.objectCount > 0) {
        memcpy(msg.data() + sizeof hdr + pad4(hdr.dataSize), offsets, hdr.objectCount * sizeof(uint32_t));
    }
    enqueue(conn, Outgoing{std::move(msg)});
}

// The header goes first on its own, then again with the descriptor: the
// receiver, told by the first, takes the second in as a fork cannot split it
// from being tracked.
void EventLoop::sendFd(int conn, const MsgHeader& hdr, int fd) {
    auto it = mConns.find(conn);
    if (it == mConns.end() || mToClose.count(conn)) {
        ::close(fd);
        return;
    }
    send(conn, hdr, nullptr, nullptr);
    it = mConns.find(conn);
    if (it == mConns.end() || mToClose.count(conn)) {
        ::close(fd);
        return;
    }
    Connection& c = it->second;
    if (c.out.empty() && sendHeaderWithFd(c.fd, hdr, fd) == 0) {
        ::close(fd);
        return;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(&hdr);
    enqueue(conn, Outgoing{std::vector<uint8_t>(bytes, bytes + sizeof hdr), fd});
}

void EventLoop::enqueue(int conn, Outgoing msg) {
    Connection& c = mConns[conn];
    // Counted by the peer's pid: however many processes it greets as, one process has one budget.
    account(c, ssize_t(msg.bytes.size()));
    c.out.push_back(std::move(msg));
    if (mQueuedByOwner[c.owner] > kMaxQueuedBytes) {
        fprintf(stderr, "binderd: dropping a connection of pid %d: its process does not read\n", c.owner);
        close(conn);
        return;
    }
    watch(conn, true);
}

void EventLoop::account(Connection& c, ssize_t bytes) {
    c.queued += bytes;
    size_t& total = mQueuedByOwner[c.owner];
    total += bytes;
    if (total == 0) mQueuedByOwner.erase(c.owner);
}

// 0 or -errno.
int EventLoop::sendQueued(int fd, const Outgoing& msg) {
    if (msg.fd < 0) {
        return ::send(fd, msg.bytes.data(), msg.bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL) < 0 ? -errno : 0;
    }
    MsgHeader hdr;
    memcpy(&hdr, msg.bytes.data(), sizeof hdr);
    return sendHeaderWithFd(fd, hdr, msg.fd);
}

void EventLoop::dropQueue(Connection& c) {
    for (Outgoing& msg : c.out) {
        if (msg.fd >= 0) ::close(msg.fd);
    }
    c.out.clear();
    if (c.queued > 0) account(c, -ssize_t(c.queued));
}

void EventLoop::flush(int conn) {
    Connection& c = mConns[conn];
    while (!c.out.empty()) {
        Outgoing& msg = c.out.front();
        const int err = sendQueued(c.fd, msg);
        if (err == -EAGAIN) return;
        if (err == -EINTR) continue;
        if (err != 0) {
            close(conn);
            return;
        }
        if (msg.fd >= 0) ::close(msg.fd);
        account(c, -ssize_t(msg.bytes.size()));
        c.out.pop_front();
    }
    watch(conn, false);
}

void EventLoop::close(int conn) {
    if (mConns.count(conn)) mToClose.insert(conn);
}

// Closing may make the driver close more (a process's threads): repeat until quiet.
void EventLoop::closePending() {
    while (!mToClose.empty()) {
        const int conn = *mToClose.begin();
        auto it = mConns.find(conn);
        if (it != mConns.end()) {
            dropQueue(it->second);
            mDriver.onDisconnect(conn);
            epoll_ctl(mEpoll, EPOLL_CTL_DEL, it->second.fd, nullptr);
            ::close(it->second.fd);
            mConns.erase(it);
        }
        mToClose.erase(conn);
    }
}

// While a call is in flight its reply is due soon: looking again for a short
// while costs less than going to sleep and being woken for it.
int EventLoop::waitForEvents(epoll_event* events, int max) {
    if (mDriver.transactionCount() > 0) {
        const auto until = std::chrono::steady_clock::now() + kSpin;
        do {
            const int n = epoll_wait(mEpoll, events, max, 0);
            if (n != 0) return n;
            sched_yield();
        } while (std::chrono::steady_clock::now() < until);
    }
    return epoll_wait(mEpoll, events, max, -1);
}

int EventLoop::run(int stopFd) {
    epoll_event stop{};
    stop.events = EPOLLIN;
    stop.data.u64 = kStopKey;
    if (epoll_ctl(mEpoll, EPOLL_CTL_ADD, stopFd, &stop) != 0) return -errno;
    epoll_event events[64];
    for (;;) {
        const int n = waitForEvents(events, 64);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -errno;
        for (int i = 0; i < n; i++) {
            const uint64_t key = events[i].data.u64;
            if (key == kStopKey) return 0;
            if (key == kListenKey) {
                accept();
                continue;
            }
            if (key & kWatchedKey) {
                auto it = mWatched.find(static_cast<int>(key & ~kWatchedKey));
                if (it != mWatched.end()) it->second();
                continue;
            }
            const int conn = static_cast<int>(key);
            if (!mConns.count(conn) || mToClose.count(conn)) continue;
            if (events[i].events & EPOLLOUT) flush(conn);
            if (events[i].events & EPOLLIN) readFrom(conn);
            if (events[i].events & (EPOLLHUP | EPOLLERR | EPOLLRDHUP)) {
                // Read what is left first: the last messages of a peer still count.
                if (!mToClose.count(conn)) readFrom(conn);
                close(conn);
            }
        }
        closePending();
        if (mStopError != 0) return -mStopError;
    }
}

}  // namespace binderd
