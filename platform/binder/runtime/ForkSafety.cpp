#include "ForkSafety.h"

#include <errno.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <set>

#include "Socket.h"

namespace android {

namespace {

std::atomic<pid_t> gPid{0};
std::mutex gFdsLock;
std::set<int>* gFds = new std::set<int>();  // never destroyed: threads may close theirs at exit

void beforeFork() { gFdsLock.lock(); }
void afterForkInParent() { gFdsLock.unlock(); }

// The child has one thread and the lock, taken before the fork, is its own.
void afterForkInChild() {
    gPid.store(getpid(), std::memory_order_relaxed);
    for (int fd : *gFds) close(fd);
    gFds->clear();
    gFdsLock.unlock();
}

const bool gRegistered = [] {
    gPid.store(getpid(), std::memory_order_relaxed);
    pthread_atfork(beforeFork, afterForkInParent, afterForkInChild);
    return true;
}();

}  // namespace

pid_t currentPid() { return gPid.load(std::memory_order_relaxed); }

void trackDriverFd(int fd) {
    std::lock_guard<std::mutex> lock(gFdsLock);
    gFds->insert(fd);
}

// The wait is outside the lock: binderd may hold the message back until the
// socket drains, and fork() and every close of a driver connection take the
// lock. The message is then taken under it without waiting, so that no fork
// copies the descriptor before it is tracked.
int receiveTrackedFd(int conn) {
    uint8_t buf[sizeof(ipc::MsgHeader)];
    for (;;) {
        pollfd ready{conn, POLLIN, 0};
        if (poll(&ready, 1, -1) < 0 && errno != EINTR) return -1;
        int passed = -1;
        std::lock_guard<std::mutex> lock(gFdsLock);
        const ssize_t n = ipc::receiveMessage(conn, buf, sizeof buf, MSG_DONTWAIT, &passed);
        if (n == -EAGAIN) continue;
        if (n <= 0 && passed >= 0) close(passed);
        if (n <= 0 || passed < 0) return -1;
        gFds->insert(passed);
        return passed;
    }
}

void closeDriverFd(int fd) {
    std::lock_guard<std::mutex> lock(gFdsLock);
    gFds->erase(fd);
    close(fd);
}

}  // namespace android
