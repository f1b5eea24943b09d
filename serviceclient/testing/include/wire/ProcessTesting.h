#ifndef SERVICECLIENT_TESTING_PROCESSTESTING_H
#define SERVICECLIENT_TESTING_PROCESSTESTING_H

// What the cross-process tests of every client library share: a log of the
// events a listener received, which a test waits on, and a watch on a
// binder's death; the report lines a test service prints ("svc: ..."),
// which a test waits for, and the log lines as the runtime prints them; the
// test service's connections and clients by number, the control codes a
// test sends it, and its main loop.

#include <stdarg.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <binder/Binder.h>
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
        record(slot, Items{itemOf(args)...});
    }

    // An event whose words are already made.
    void record(int slot, Items args) {
        std::lock_guard<std::mutex> guard(mLock);
        mEvents.push_back({slot, std::move(args)});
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

// Tells a test when a binder it is linked to dies.
class DeathWatch : public android::IBinder::DeathRecipient {
public:
    void binderDied(const android::wp<android::IBinder>& /*who*/) override { mDeaths.record(0); }
    bool wait(int timeoutMs = 20000) { return mDeaths.waitFor(1, timeoutMs); }

private:
    EventLog mDeaths;
};

// How often `needle` stands in `text`, without overlaps.
inline int occurrences(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) n++;
    return n;
}

// A log line with `tag` as the runtime prints it on this thread of this process.
inline std::string logLine(char priority, const char* tag, const char* text) {
    char line[512];
    snprintf(line, sizeof line, "%c/%8s( %d %d): %s\n", priority, tag, getpid(), int(syscall(SYS_gettid)), text);
    return line;
}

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

// One client's connection in a test service: it takes only requests that
// carry `token`, reports each ("svc: conn N code C") and leaves the answer
// to the service.
class TestConnection : public android::BBinder {
public:
    TestConnection(const char* token, int number) : mToken(token), mNumber(number) {}

    const android::String16& getInterfaceDescriptor() const override { return mToken; }

protected:
    // The reply to request `code`, which reached connection `number`.
    virtual android::status_t answer(uint32_t code, int number, android::Parcel* reply) = 0;

private:
    android::status_t onTransact(uint32_t code, const android::Parcel& data, android::Parcel* reply,
                                 uint32_t /*flags*/) final {
        if (!data.enforceInterface(mToken)) return android::PERMISSION_DENIED;
        say("conn %d code %u", mNumber, code);
        return answer(code, mNumber, reply);
    }

    const android::String16 mToken;
    const int mNumber;
};

// The clients that connected to a test service, numbered from 1 in the
// order they came, so that a test names a connection by its number.
template <typename Client>
class ClientList {
public:
    // Notes a client that has just connected and reports it ("svc: connect
    // N"); N, the number of its connection.
    int connected(const android::sp<Client>& client) {
        std::lock_guard<std::mutex> guard(mLock);
        mClients.push_back(client);
        const int number = static_cast<int>(mClients.size());
        say("connect %d", number);
        return number;
    }

    // The client of connection `number`, or empty where there is none.
    android::sp<Client> at(int32_t number) {
        std::lock_guard<std::mutex> guard(mLock);
        if (number < 1 || static_cast<size_t>(number) > mClients.size()) return nullptr;
        return mClients[number - 1];
    }

private:
    std::mutex mLock;
    std::vector<android::sp<Client>> mClients;
};

// Sends a test's control `code` with the Int32 `words` to a test service's
// entry object; DEAD_OBJECT where the test has no entry.
template <typename Entry>
android::status_t control(const android::sp<Entry>& entry, uint32_t code, std::initializer_list<int32_t> words,
                          android::Parcel* reply = nullptr) {
    if (entry == nullptr) return android::DEAD_OBJECT;
    android::Parcel data, unread;
    for (const int32_t word : words) data.writeInt32(word);
    return android::IInterface::asBinder(entry)->transact(code, data, reply != nullptr ? reply : &unread);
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
