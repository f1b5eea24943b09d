#ifndef SERVICECLIENT_TESTING_PROCESSTESTING_H
#define SERVICECLIENT_TESTING_PROCESSTESTING_H

// What the cross-process tests of every client library share: a log of the
// events a listener received, which a test waits on; the report lines a
// test service prints ("svc: ..."), which a test waits for; and the test
// service's main loop.

#include <stdarg.h>
#include <stdio.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include <binder/IPCThreadState.h>
#include <binder/IServiceManager.h>
#include <binder/ProcessState.h>
#include <utils/String16.h>

#include <wire/Wire.h>

namespace wire {

struct Event {
    int slot;  // the listener operation's slot
    Items args;
    bool operator==(const Event& other) const { return slot == other.slot && args == other.args; }
};

// Listener events as they arrive on binder threads.
class EventLog {
public:
    template <typename... T>
    void record(int slot, const T&... args) {
        std::lock_guard<std::mutex> guard(mLock);
        mEvents.push_back({slot, Items{itemOf(args)...}});
        mChanged.notify_all();
    }

    bool waitFor(size_t count, int timeoutMs = 20000) {
        std::unique_lock<std::mutex> lock(mLock);
        return mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return mEvents.size() >= count; });
    }

    std::vector<Event> events() {
        std::lock_guard<std::mutex> guard(mLock);
        return mEvents;
    }

private:
    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<Event> mEvents;
};

// One whole "svc: " line, flushed at once, so that lines of several threads
// and processes never mix in the captured output.
inline void say(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
inline void say(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    flockfile(stdout);
    fputs("svc: ", stdout);
    vfprintf(stdout, fmt, ap);
    fputc('\n', stdout);
    fflush(stdout);
    funlockfile(stdout);
    va_end(ap);
}

// A test service's main: registers `entry` under `name`, tells `registered`
// whether that worked, and serves until the process is killed.
inline int serveForever(const char* name, const android::sp<android::IBinder>& entry,
                        const std::function<void(bool)>& registered) {
    const android::sp<android::ProcessState> proc = android::ProcessState::self();
    const bool ok = android::defaultServiceManager()->addService(android::String16(name), entry) == android::NO_ERROR;
    registered(ok);
    if (!ok) return 1;
    proc->startThreadPool();
    android::IPCThreadState::self()->joinThreadPool();
    return 0;
}

}  // namespace wire

#endif
