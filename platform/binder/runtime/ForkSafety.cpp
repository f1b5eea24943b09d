#include "ForkSafety.h"

#include <pthread.h>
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

int receiveTrackedFd(int conn) {
    uint8_t buf[sizeof(ipc::MsgHeader)];
    int passed = -1;
    std::lock_guard<std::mutex> lock(gFdsLock);
    if (ipc::receiveMessage(conn, buf, sizeof buf, 0, &passed) > 0 && passed >= 0) gFds->insert(passed);
    return passed;
}

void closeDriverFd(int fd) {
    std::lock_guard<std::mutex> lock(gFdsLock);
    gFds->erase(fd);
    close(fd);
}

}  // namespace android
