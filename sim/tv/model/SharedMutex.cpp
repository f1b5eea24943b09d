#include "SharedMutex.h"

#include <errno.h>
#include <limits.h>
#include <linux/futex.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace tvsim {

namespace {

// How long a waiter sleeps before it looks whether the holder still lives.
constexpr int64_t kHolderCheckMs = 50;

int64_t nowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Shared between processes, so not FUTEX_PRIVATE_FLAG. `waitMs` < 0: no time-out.
void futexWait(void* word, uint32_t expected, int64_t waitMs) {
    timespec timeout = {time_t(waitMs / 1000), long(waitMs % 1000) * 1000000};
    syscall(SYS_futex, word, FUTEX_WAIT, expected, waitMs < 0 ? nullptr : &timeout, nullptr, 0);
}

void futexWake(void* word, int count) { syscall(SYS_futex, word, FUTEX_WAKE, count, nullptr, nullptr, 0); }

// Not cached: a child forked by a thread that held a cached id would take it for its own.
pid_t threadId() { return pid_t(syscall(SYS_gettid)); }

bool take(SharedMutex& m, int32_t from, int32_t to) {
    return __atomic_compare_exchange_n(&m.holder, &from, to, false, __ATOMIC_ACQUIRE, __ATOMIC_RELAXED);
}

// The state letter of /proc/TID/stat, which follows the command's closing parenthesis.
char threadState(pid_t tid) {
    const std::string path = "/proc/" + std::to_string(tid) + "/stat";
    FILE* f = fopen(path.c_str(), "re");
    if (f == nullptr) return '\0';
    char text[512];
    const size_t n = fread(text, 1, sizeof text - 1, f);
    fclose(f);
    text[n] = '\0';
    const char* close = strrchr(text, ')');
    return close != nullptr && close[1] == ' ' ? close[2] : '\0';
}

}  // namespace

bool threadEnded(pid_t tid) {
    // A reaped thread is gone for kill(); a dead one whose parent has not reaped it yet is a zombie.
    if (kill(tid, 0) != 0 && errno == ESRCH) return true;
    const char state = threadState(tid);
    return state == 'Z' || state == 'X';
}

void lockShared(SharedMutex& m) {
    const int32_t self = threadId();
    if (take(m, 0, self)) return;
    __atomic_add_fetch(&m.waiting, 1, __ATOMIC_SEQ_CST);
    for (;;) {
        const int32_t holder = __atomic_load_n(&m.holder, __ATOMIC_SEQ_CST);
        if (holder == 0) {
            if (take(m, 0, self)) break;
            continue;
        }
        futexWait(&m.holder, uint32_t(holder), kHolderCheckMs);
        if (__atomic_load_n(&m.holder, __ATOMIC_SEQ_CST) != holder || !threadEnded(holder)) continue;
        if (take(m, holder, self)) {
            printf("tvsim: thread %d died holding the shared state; carrying on with it\n", int(holder));
            fflush(stdout);
            break;
        }
    }
    __atomic_sub_fetch(&m.waiting, 1, __ATOMIC_SEQ_CST);
}

void unlockShared(SharedMutex& m) {
    __atomic_store_n(&m.holder, 0, __ATOMIC_SEQ_CST);
    if (__atomic_load_n(&m.waiting, __ATOMIC_SEQ_CST) > 0) futexWake(&m.holder, 1);
}

void waitChangedShared(SharedMutex& m, int64_t untilMs) {
    const uint32_t seen = __atomic_load_n(&m.changes, __ATOMIC_SEQ_CST);
    unlockShared(m);
    futexWait(&m.changes, seen, std::max<int64_t>(0, untilMs - nowMs()));
    lockShared(m);
}

void notifyChangedShared(SharedMutex& m) {
    __atomic_add_fetch(&m.changes, 1, __ATOMIC_SEQ_CST);
    futexWake(&m.changes, INT_MAX);
}

}  // namespace tvsim
