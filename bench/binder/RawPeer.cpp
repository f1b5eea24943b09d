#include "RawPeer.h"

#include <errno.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace koral::bench {

namespace {

// Largest record the benchmark sends; one more byte tells a cut record apart.
constexpr size_t kMaxRecord = 128 * 1024 + 64;

// A record as it came, or on a stream what came so far.
void echoUntilClosed(int fd) {
    std::vector<char> buf(kMaxRecord + 1);
    for (;;) {
        const ssize_t n = recv(fd, buf.data(), buf.size(), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        if (send(fd, buf.data(), size_t(n), MSG_NOSIGNAL) != n) return;
    }
}

// All `len` bytes, which a stream may hand over in pieces.
bool receiveAll(int fd, void* buf, size_t len) {
    size_t got = 0;
    while (got < len) {
        const ssize_t n = recv(fd, static_cast<char*>(buf) + got, len - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += size_t(n);
    }
    return true;
}

}  // namespace

RawPeer::RawPeer(int type) : mStream(type == SOCK_STREAM) {
    int fds[2];
    if (socketpair(AF_UNIX, type | SOCK_CLOEXEC, 0, fds) != 0) throw std::runtime_error("socketpair failed");
    mPid = fork();
    if (mPid == 0) {
        close(fds[0]);
        echoUntilClosed(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    if (mPid < 0) {
        close(fds[0]);
        throw std::runtime_error("fork failed");
    }
    mFd = fds[0];
}

RawPeer::~RawPeer() {
    close(mFd);
    int status;
    while (waitpid(mPid, &status, 0) < 0 && errno == EINTR) {
    }
}

bool RawPeer::roundTrip(void* buf, size_t len) {
    if (len > kMaxRecord || send(mFd, buf, len, MSG_NOSIGNAL) != ssize_t(len)) return false;
    if (mStream) return receiveAll(mFd, buf, len);
    ssize_t n;
    while ((n = recv(mFd, buf, len, 0)) < 0 && errno == EINTR) {
    }
    return n == ssize_t(len);
}

}  // namespace koral::bench
