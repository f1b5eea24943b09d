#include "ProcessId.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>

namespace android {

namespace {

std::atomic<pid_t> gPid{0};

void refresh() { gPid.store(getpid(), std::memory_order_relaxed); }

// Set when the library loads, and again in every child a fork makes.
const bool gRegistered = [] {
    refresh();
    pthread_atfork(nullptr, nullptr, refresh);
    return true;
}();

}  // namespace

pid_t currentPid() { return gPid.load(std::memory_order_relaxed); }

}  // namespace android
