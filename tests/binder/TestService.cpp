/*
 * A binder service for tests, with transaction codes for data, callbacks, held references, caller
 * identity and threads. Calls may be served on several pool threads at once, so the held binder,
 * the records and the counters are kept under mLock. Some codes work in pairs across calls: HOLD
 * stores what CALL_HELD uses, and UNPARK from another thread releases PARK. The functions at the
 * end run the service in a child process and check that it still answers.
 */
#include "TestService.h"

#include <pthread.h>
#include <string.h>
#include <unistd.h>

#include <atomic>

#include <binder/IPCThreadState.h>
#include <binder/IServiceManager.h>
#include <binder/ProcessState.h>

namespace koral::test {

using namespace android;

namespace {

String8 threadName() {
    // Linux thread names take at most 16 bytes with the closing zero.
    char name[16] = "";
    pthread_getname_np(pthread_self(), name, sizeof name);
    return String8(name);
}

// NEW_OBJECT's objects, counted while they live.
std::atomic<int> gLiveObjects{0};

// The count falls in the destructor, so LIVE_OBJECTS shows whether dropping the references to an
// object has really ended it.
class CountedObject : public BBinder {
public:
    CountedObject() { gLiveObjects++; }
    ~CountedObject() override { gLiveObjects--; }
};

}  // namespace

const String16& TestService::getInterfaceDescriptor() const {
    static const String16 descriptor(kDescriptor);
    return descriptor;
}

// Reads in the order the caller must have written: two integers, two strings, a length, the block,
// and one more integer.
void TestService::echo(const Parcel& data, Parcel* reply) {
    reply->writeInt32(data.readInt32());
    reply->writeInt64(data.readInt64());
    reply->writeString8(data.readString8());
    reply->writeString16(data.readString16());
    const int32_t len = data.readInt32();
    // A negative length gives an empty block; converted to size_t as it is, it would ask for a
    // huge one.
    std::vector<uint8_t> block(len > 0 ? size_t(len) : 0);
    reply->writeInt32(data.read(block.data(), block.size()) == NO_ERROR ? len : -1);
    reply->write(block.data(), block.size());
    reply->writeInt32(data.readInt32());  // what follows the block: shows its padding
}

// The outcome of the inner call travels as data, status first and then the answer, so the outer
// transaction succeeds even when the callback fails. A null binder is reported as BAD_VALUE.
void TestService::callBack(const sp<IBinder>& cb, int32_t value, Parcel* reply) {
    Parcel request, answer;
    request.writeInt32(value);
    const status_t err = cb != nullptr ? cb->transact(CALLBACK_CODE, request, &answer) : BAD_VALUE;
    reply->writeInt32(err);
    reply->writeInt32(answer.readInt32());
}

bool TestService::park() {
    std::unique_lock<std::mutex> lock(mLock);
    // Signalled with the lock held: an UNPARK sent on this signal needs the same lock, so it
    // cannot raise mUnparks before the old value is read below. With 3 read here, that UNPARK
    // makes it 4 and ends the wait; one that came earlier does not count. Without any, the result
    // is false after 20 seconds.
    if (mLatch) mLatch->signal();
    const int unparks = mUnparks;
    return mUnparked.wait_for(lock, std::chrono::seconds(20), [&] { return mUnparks != unparks; });
}

status_t TestService::onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) {
    switch (code) {
        case ECHO:
            echo(data, reply);
            return NO_ERROR;
        case CALL_BACK: {
            const sp<IBinder> cb = data.readStrongBinder();
            callBack(cb, data.readInt32(), reply);
            return NO_ERROR;
        }
        case HOLD: {
            std::lock_guard<std::mutex> lock(mLock);
            mHeld = data.readStrongBinder();
            return NO_ERROR;
        }
        case DROP: {
            // Declared before the lock and so destroyed after it is released: letting go of the
            // last reference can run other code, which must not happen under mLock.
            sp<IBinder> last;
            std::lock_guard<std::mutex> lock(mLock);
            last = std::move(mHeld);
            return NO_ERROR;
        }
        case RETURN_HELD: {
            std::lock_guard<std::mutex> lock(mLock);
            reply->writeStrongBinder(mHeld);
            return NO_ERROR;
        }
        case STATUS:
            // The reply is filled even when the caller asks for an error status, so a test can see
            // what becomes of the data beside an error.
            reply->writeInt32(77);
            return data.readInt32();
        case RECORD: {
            const int32_t v = data.readInt32();
            std::lock_guard<std::mutex> lock(mLock);
            // -1 is a marker and not a value: it signals the latch and leaves the records as they
            // are.
            if (v == -1) {
                if (mLatch) mLatch->signal();
            } else {
                mRecords.push_back(v);
            }
            return NO_ERROR;
        }
        case GET_RECORDS: {
            std::lock_guard<std::mutex> lock(mLock);
            reply->writeInt32(static_cast<int32_t>(mRecords.size()));
            for (int32_t v : mRecords) reply->writeInt32(v);
            return NO_ERROR;
        }
        case CALLING_ID:
            reply->writeInt32(IPCThreadState::self()->getCallingPid());
            reply->writeInt32(static_cast<int32_t>(IPCThreadState::self()->getCallingUid()));
            return NO_ERROR;
        case BLOCK:
            if (mLatch) mLatch->signal();
            // pause returns after a handled signal, hence the loop. This call gives no reply, and
            // its thread is lost to the service until the process ends.
            for (;;) pause();
        case ADD:
            reply->writeInt32(data.readInt32() + data.readInt32());
            return NO_ERROR;
        case CHECKED_ADD:
            // The check also reads the interface header off the front of the data, so it has to
            // come before the two numbers.
            if (!data.checkInterface(this)) return PERMISSION_DENIED;
            reply->writeInt32(data.readInt32() + data.readInt32());
            return NO_ERROR;
        case GATHER: {
            const int32_t n = data.readInt32();
            std::unique_lock<std::mutex> lock(mLock);
            mInside++;
            mGathered.notify_all();
            // The wait releases mLock, which lets the other callers in. With n = 3, the first two
            // wait here and the third wakes them, which proves three calls in service at once.
            // mInside is not lowered afterwards, so later calls count on from there.
            const bool all = mGathered.wait_for(lock, std::chrono::seconds(20), [&] { return mInside >= n; });
            reply->writeInt32(all ? 1 : 0);
            return NO_ERROR;
        }
        case THREAD_NAME:
            reply->writeString8(threadName());
            reply->writeInt32(IPCThreadState::self()->getCallingPid());
            reply->writeInt32(static_cast<int32_t>(IPCThreadState::self()->getCallingUid()));
            return NO_ERROR;
        case NOTE_THREAD: {
            std::lock_guard<std::mutex> lock(mLock);
            mNotedThreads.push_back(threadName());
            return NO_ERROR;
        }
        case NOTED_THREADS: {
            std::lock_guard<std::mutex> lock(mLock);
            reply->writeInt32(static_cast<int32_t>(mNotedThreads.size()));
            for (const String8& name : mNotedThreads) reply->writeString8(name);
            mNotedThreads.clear();
            return NO_ERROR;
        }
        case CALL_HELD: {
            // Taken before the callback, to name the thread that was given the request.
            const String8 servedOn = threadName();
            sp<IBinder> held;
            {
                std::lock_guard<std::mutex> lock(mLock);
                // The reference is copied and the call made without the lock, since the callback
                // may call this service again and need mLock, which a thread cannot take twice.
                held = mHeld;
            }
            callBack(held, data.readInt32(), reply);
            reply->writeString8(servedOn);
            return NO_ERROR;
        }
        case PARK:
            reply->writeInt32(park() ? 1 : 0);
            return NO_ERROR;
        case PARKED_CALL_HELD: {
            // The held binder is looked up after the wait, so a HOLD or DROP made while this call
            // is parked decides what gets called.
            park();
            sp<IBinder> held;
            {
                std::lock_guard<std::mutex> lock(mLock);
                held = mHeld;
            }
            callBack(held, data.readInt32(), reply);
            const int32_t err = reply->readInt32();
            std::lock_guard<std::mutex> lock(mLock);
            mRecords.push_back(err);
            return NO_ERROR;
        }
        case PARKED_CSTRING: {
            // What a caller writes into its data meanwhile shows in what strlen finds.
            const char* str = data.readCString();
            park();
            return reply->writeInt64(str != nullptr ? int64_t(strlen(str)) : -1);
        }
        case UNPARK: {
            std::lock_guard<std::mutex> lock(mLock);
            mUnparks++;
            mUnparked.notify_all();
            return NO_ERROR;
        }
        case NEW_OBJECT:
            // No reference is kept here, so the object lives as long as the reply and its
            // receivers hold it.
            return reply->writeStrongBinder(new CountedObject());
        case LIVE_OBJECTS:
            return reply->writeInt32(gLiveObjects.load());
        default:
            // The base class answers binder's own codes, such as the ping, and refuses unknown
            // ones.
            return BBinder::onTransact(code, data, reply, flags);
    }
}

::testing::AssertionResult addsUp(const sp<IBinder>& svc) {
    Parcel add, sum;
    add.writeInt32(2);
    add.writeInt32(3);
    const status_t err = svc->transact(TestService::ADD, add, &sum);
    if (err != NO_ERROR) return ::testing::AssertionFailure() << "ADD failed with " << err;
    const int32_t got = sum.readInt32();
    if (got != 5) return ::testing::AssertionFailure() << "2 + 3 came back as " << got;
    return ::testing::AssertionSuccess();
}

int serveTestService(const char* name, ProcessLatch* ready, ProcessLatch* latch) {
    sp<ProcessState> proc = ProcessState::self();
    const status_t err = defaultServiceManager()->addService(String16(name), new TestService(latch));
    // Signalled on failure too, so the parent does not wait for a service that will not come.
    if (ready) ready->signal(err == NO_ERROR ? 'r' : 'x');
    if (err != NO_ERROR) return 1;
    proc->startThreadPool();
    // Lends the main thread to the pool, so the process goes on serving and the return below is
    // not reached in normal service.
    IPCThreadState::self()->joinThreadPool();
    return 0;
}

pid_t startTestService(const char* name, ProcessLatch* latch) {
    ProcessLatch ready;
    const pid_t pid = forkChild([&] { return serveTestService(name, &ready, latch); });
    if (pid > 0 && ready.wait() == 'r') return pid;
    // After a failed registration the child ends by itself with status 1; it is reaped here so
    // that no zombie stays behind.
    if (pid > 0) waitChild(pid);
    return -1;
}

}  // namespace koral::test
