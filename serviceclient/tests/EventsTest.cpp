/*
 * Checks how events are passed from a locked listener slot to the listener in it. The fixture
 * holds the lock and the slot; storeListener changes the slot and forwardEvent calls a member
 * function on what it finds there. The listener records what it received, whether the lock was
 * free during the call, and whether it was called after its destructor ran. The last test lets
 * sender threads compete with a thread that keeps replacing the listener.
 */
#include <serviceclient/Events.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using android::Mutex;
using android::sp;

class Listener : public virtual android::RefBase {
public:
    explicit Listener(Mutex& facadeLock) : mFacadeLock(facadeLock) {}
    // Wipes the marker so that a call arriving after destruction can be noticed in onEvent. The
    // member is volatile so that the compiler keeps this last store.
    ~Listener() override { mMagic = 0; }

    void onEvent(int32_t value, bool flag) {
        // The facade's lock is free while a listener runs.
        const bool free = mFacadeLock.tryLock() == android::NO_ERROR;
        // A successful tryLock has taken the lock, so it must be given back or the next store or
        // event would block.
        if (free) mFacadeLock.unlock();
        lockWasFree = free;
        last = flag ? value : -value;
        ++calls;
        if (mMagic != kMagic) reachedReleased = true;
    }

    static constexpr uint32_t kMagic = 0x4C495354;
    std::atomic<int> calls{0};
    // Static, because the finding has to outlive the listener that made it.
    static std::atomic<bool> reachedReleased;
    std::atomic<int32_t> last{0};
    std::atomic<bool> lockWasFree{false};

private:
    Mutex& mFacadeLock;
    volatile uint32_t mMagic = kMagic;
};

std::atomic<bool> Listener::reachedReleased{false};

// Listeners keep a reference to mLock. Members are destroyed in reverse order, so the slot lets go
// of its listener while the lock still exists.
struct Forwarding : testing::Test {
    Mutex mLock;
    sp<Listener> mListener;
};

TEST_F(Forwarding, EventReachesTheListenerWithoutTheLockHeld) {
    const sp<Listener> listener = new Listener(mLock);
    EXPECT_EQ(serviceclient::storeListener(mLock, mListener, listener), android::NO_ERROR);
    serviceclient::forwardEvent(mLock, mListener, &Listener::onEvent, 7, true);
    EXPECT_EQ(listener->calls, 1);
    EXPECT_EQ(listener->last, 7);
    EXPECT_TRUE(listener->lockWasFree);
}

TEST_F(Forwarding, EventWithoutListenerIsDropped) {
    serviceclient::forwardEvent(mLock, mListener, &Listener::onEvent, 7, true);
    const sp<Listener> listener = new Listener(mLock);
    serviceclient::storeListener(mLock, mListener, listener);
    // Storing an empty reference removes the listener, so the event that follows has no receiver
    // and the count stays 0.
    serviceclient::storeListener(mLock, mListener, sp<Listener>());
    serviceclient::forwardEvent(mLock, mListener, &Listener::onEvent, 7, true);
    EXPECT_EQ(listener->calls, 0);
}

// Listeners are replaced and released while events are delivered: every
// event reaches a listener that is still alive.
TEST_F(Forwarding, EventRacingWithSetListenerNeverReachesAReleasedListener) {
    std::atomic<bool> stop{false};
    std::atomic<int> delivered{0};
    std::vector<std::thread> senders;
    for (int i = 0; i < 3; ++i) {
        senders.emplace_back([&] {
            while (!stop) {
                serviceclient::forwardEvent(mLock, mListener, &Listener::onEvent, 1, true);
                ++delivered;
            }
        });
    }
    for (int round = 0; round < 2000; ++round) {
        // The test keeps no reference of its own, so a replaced listener lives on only through a
        // sender that is using it.
        serviceclient::storeListener(mLock, mListener, sp<Listener>(new Listener(mLock)));
    }
    while (delivered < 1000) std::this_thread::yield();
    stop = true;
    for (auto& t : senders) t.join();
    EXPECT_FALSE(Listener::reachedReleased);
}

}  // namespace
