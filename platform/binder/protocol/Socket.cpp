/*
 * Locates the driver's socket, connects to it, and moves protocol messages over it, one per
 * record. A client takes a path, connects, then greets, which sends a hello and checks the ACK
 * through the same send and receive functions the later traffic uses. Nothing is shared between
 * calls except the descriptor the caller passes in. Error styles differ: connecting returns -1
 * with errno set, sending and receiving return a negative errno, and greeting returns a positive
 * one.
 */
#include "Socket.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

namespace android {
namespace ipc {

std::string defaultSocketPath() {
    // A variable that is set but empty counts as unset.
    if (const char* env = getenv("BINDER_SOCKET"); env != nullptr && *env != '\0') return env;
    if (const char* run = getenv("XDG_RUNTIME_DIR"); run != nullptr && *run != '\0') {
        return std::string(run) + "/binder/binder";
    }
    // The uid keeps users apart: uid 1000 gets /tmp/binder-1000/binder.
    return "/tmp/binder-" + std::to_string(getuid()) + "/binder";
}

int connectToDriver(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The >= keeps a byte for the terminating NUL, which the copy below includes.
    if (path.size() >= sizeof addr.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        // close() may change errno, so connect()'s error is kept across it.
        const int e = errno;
        close(fd);
        errno = e;
        return -1;
    }
    return fd;
}

// A header alone goes with send(), which copies no vector in: the most common message.
int sendMessage(int fd, const MsgHeader& hdr, const void* data, const uint32_t* offsets, int flags) {
    if (hdr.dataSize == 0 && hdr.objectCount == 0) return sendHeader(fd, hdr, flags);
    static const uint8_t zeros[4] = {0, 0, 0, 0};
    iovec iov[4];
    int n = 0;
    iov[n++] = {const_cast<MsgHeader*>(&hdr), sizeof hdr};
    if (hdr.dataSize > 0) iov[n++] = {const_cast<void*>(data), hdr.dataSize};
    // Padding keeps the offsets 4-aligned and matches payloadSize(): 5 data bytes are followed by
    // 3 zeros.
    if (pad4(hdr.dataSize) != hdr.dataSize) iov[n++] = {const_cast<uint8_t*>(zeros), pad4(hdr.dataSize) - hdr.dataSize};
    if (hdr.objectCount > 0) iov[n++] = {const_cast<uint32_t*>(offsets), hdr.objectCount * sizeof(uint32_t)};
    msghdr msg{};
    msg.msg_iov = iov;
    msg.msg_iovlen = n;
    for (;;) {
        // MSG_NOSIGNAL turns a closed peer into EPIPE instead of a SIGPIPE. A record goes whole or
        // not at all, so there is no partial send to resume.
        const ssize_t r = sendmsg(fd, &msg, MSG_NOSIGNAL | flags);
        if (r >= 0) return 0;
        if (errno != EINTR) return -errno;
    }
}

// Sends the header as it is, even with a nonzero dataSize, as a FLAG_IN_AREA message needs;
// sendMessage would append the data.
int sendHeader(int fd, const MsgHeader& hdr, int flags) {
    for (;;) {
        if (send(fd, &hdr, sizeof hdr, MSG_NOSIGNAL | flags) >= 0) return 0;
        if (errno != EINTR) return -errno;
    }
}

// The receiver gets its own descriptor for the same open file; the caller still owns `passed`.
int sendHeaderWithFd(int fd, const MsgHeader& hdr, int passed, int flags) {
    iovec iov{const_cast<MsgHeader*>(&hdr), sizeof hdr};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    memcpy(CMSG_DATA(c), &passed, sizeof passed);
    for (;;) {
        const ssize_t r = sendmsg(fd, &msg, MSG_NOSIGNAL | flags);
        if (r >= 0) return 0;
        if (errno != EINTR) return -errno;
    }
}

namespace {

// The descriptor a message brought, if any; every other one is closed.
int takePassedFd(msghdr* msg) {
    int passed = -1;
    for (cmsghdr* c = CMSG_FIRSTHDR(msg); c != nullptr; c = CMSG_NXTHDR(msg, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
        // CMSG_SPACE rounds up, so on 64-bit Linux the room for one descriptor can hold two: 8
        // bytes of payload give a count of 2, and the second must be closed or it leaks.
        const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < count; i++) {
            int fd;
            memcpy(&fd, CMSG_DATA(c) + i * sizeof fd, sizeof fd);
            if (passed < 0) {
                passed = fd;
            } else {
                close(fd);
            }
        }
    }
    return passed;
}

// Without a descriptor to take, recv() does, with MSG_TRUNC telling a cut
// record by its whole length; the kernel drops a descriptor that came.
ssize_t receivePlain(int fd, uint8_t* buf, size_t cap, int flags) {
    for (;;) {
        const ssize_t r = recv(fd, buf, cap, flags | MSG_TRUNC);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -errno;
        // With cap 48, a 60-byte record returns 60 and becomes -EMSGSIZE; its tail is gone.
        return size_t(r) > cap ? -EMSGSIZE : r;
    }
}

}  // namespace

ssize_t receiveMessage(int fd, uint8_t* buf, size_t cap, int flags, int* passed) {
    if (passed == nullptr) return receivePlain(fd, buf, cap, flags);
    iovec iov{buf, cap};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    *passed = -1;
    for (;;) {
        // Close-on-exec is set as the descriptor arrives, leaving no gap in which another thread's
        // fork and exec could inherit it.
        const ssize_t r = recvmsg(fd, &msg, flags | MSG_CMSG_CLOEXEC);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -errno;
        *passed = takePassedFd(&msg);
        if ((msg.msg_flags & MSG_TRUNC) == 0) return r;
        // A cut record fails as a whole, so its descriptor is closed here and the caller has
        // nothing to release.
        if (*passed >= 0) close(*passed);
        *passed = -1;
        return -EMSGSIZE;
    }
}

namespace {

constexpr int kGreetingTimeoutSeconds = 3;

int setReceiveTimeout(int fd, int seconds) {
    const timeval tv{seconds, 0};
    return setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

}  // namespace

// `hello` must have zero payload sizes, since no data or offsets are passed with it. The
// descriptor stays open on failure, for the caller to close.
int greet(int fd, const MsgHeader& hello, MsgHeader* ack) {
    if (setReceiveTimeout(fd, kGreetingTimeoutSeconds) != 0) return errno;
    int err = -sendMessage(fd, hello, nullptr, nullptr);
    if (err == 0) {
        // Room for a header only: an ACK with a payload fails with -EMSGSIZE and is reported as
        // EPROTO, as is a peer that closed (n == 0).
        uint8_t buf[sizeof(MsgHeader)];
        const ssize_t n = receiveMessage(fd, buf, sizeof buf);
        Message m;
        // An expired SO_RCVTIMEO shows up as EAGAIN.
        if (n == -EAGAIN) {
            err = ETIMEDOUT;
        } else if (n <= 0 || !parseMessage(buf, size_t(n), &m) || m.hdr.type != ACK || m.hdr.status != 0) {
            err = EPROTO;
        } else {
            *ack = m.hdr;
        }
    }
    // Zero removes the limit, so later receives may block for as long as they need. An earlier
    // error takes precedence over one from here.
    if (setReceiveTimeout(fd, 0) != 0 && err == 0) err = errno;
    return err;
}

}  // namespace ipc
}  // namespace android
