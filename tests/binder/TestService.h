// A service that exercises the runtime from the other side of a transaction.
#ifndef TESTS_BINDER_TESTSERVICE_H
#define TESTS_BINDER_TESTSERVICE_H

#include <condition_variable>
#include <mutex>
#include <vector>

#include <binder/Binder.h>
#include <binder/Parcel.h>
#include <gtest/gtest.h>

#include "BinderWorld.h"

namespace koral::test {

class TestService : public android::BBinder {
public:
    enum {
        ECHO = android::IBinder::FIRST_CALL_TRANSACTION,  // typed values, read and written back
        CALL_BACK,     // calls the given object with code CALLBACK_CODE and the given value, returns its answer
        HOLD,          // keeps the given object
        DROP,          // lets it go
        RETURN_HELD,   // sends it back
        STATUS,        // writes 77, returns the given status
        RECORD,        // one-way: remembers the value; -1 signals the latch
        GET_RECORDS,   // count, then the values
        CALLING_ID,    // the caller's pid and uid
        BLOCK,         // signals the latch and never returns
        ADD,           // a + b
        GATHER,        // waits until n calls are inside at once; 1 if they were, 0 after a time-out
        CHECKED_ADD,   // a + b after the interface token
        THREAD_NAME,   // the serving thread's name, then the caller's pid and uid
        NOTE_THREAD,   // one-way or not: remembers the serving thread's name
        NOTED_THREADS, // count, then the names NOTE_THREAD remembered since the last NOTED_THREADS
        CALL_HELD,     // calls the held object as CALL_BACK calls the given one, then writes the serving thread's name
        PARK,          // signals the latch and waits for UNPARK (20 s at most); 1 if let go, 0 after the time-out
        UNPARK,        // lets every parked call go on
        NEW_OBJECT,    // replies with a new object, counted while it lives
        LIVE_OBJECTS,  // how many objects NEW_OBJECT made live now
        PARKED_CALL_HELD,  // parks as PARK, then calls the held object as CALL_HELD and records the call's status
        PARKED_CSTRING,    // reads a C string, parks as PARK, then writes the length strlen then finds in it
    };
    static constexpr uint32_t CALLBACK_CODE = 42;
    static constexpr const char16_t* kDescriptor = u"koral.test.ITestService";

    explicit TestService(ProcessLatch* latch) : mLatch(latch) {}

    const android::String16& getInterfaceDescriptor() const override;

protected:
    android::status_t onTransact(uint32_t code, const android::Parcel& data, android::Parcel* reply,
                                 uint32_t flags) override;

private:
    void echo(const android::Parcel& data, android::Parcel* reply);
    static void callBack(const android::sp<android::IBinder>& cb, int32_t value, android::Parcel* reply);
    bool park();

    ProcessLatch* mLatch;
    std::mutex mLock;
    android::sp<android::IBinder> mHeld;
    std::vector<int32_t> mRecords;
    std::condition_variable mGathered;
    int mInside = 0;
    std::vector<android::String8> mNotedThreads;
    std::condition_variable mUnparked;
    int mUnparks = 0;
};

// Whether `svc` adds 2 and 3 to 5: the service still serves this caller.
::testing::AssertionResult addsUp(const android::sp<android::IBinder>& svc);

// In a forked child: registers a TestService under `name`, signals `ready`, serves forever.
int serveTestService(const char* name, ProcessLatch* ready, ProcessLatch* latch);

// Forks a process that serves a TestService under `name` and returns its pid
// once the name is registered, or -1. `latch` is the service's (see RECORD, BLOCK).
pid_t startTestService(const char* name, ProcessLatch* latch = nullptr);

}  // namespace koral::test

#endif
