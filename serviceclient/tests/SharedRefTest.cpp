/*
 * Checks a reference holder that several threads may use: reading, replacing, clearing, and
 * clearing on a condition. The first two tests fix the return values on one thread. The last one
 * has readers take copies while the main thread changes the reference, and uses a marker in the
 * object to notice one that was already destroyed.
 */
#include <serviceclient/SharedRef.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using android::sp;

class Object : public android::RefBase {
public:
    explicit Object(int id) : id(id) {}
    // Wipes the marker that alive() compares, so a copy that failed to keep its object alive can
    // be noticed.
    ~Object() override { magic = 0; }
    bool alive() const { return magic == kMagic; }

    static constexpr uint32_t kMagic = 0x4F424A54;
    const int id;

private:
    volatile uint32_t magic = kMagic;
};

TEST(SharedRef, ExchangeReturnsThePreviousReference) {
    serviceclient::SharedRef<Object> ref;
    EXPECT_EQ(ref.get(), nullptr);
    const sp<Object> first = new Object(1);
    EXPECT_EQ(ref.exchange(first), nullptr);
    EXPECT_EQ(ref.exchange(new Object(2)), first);
    EXPECT_EQ(ref.get()->id, 2);
    ref.clear();
    EXPECT_EQ(ref.get(), nullptr);
}

TEST(SharedRef, ClearIfClearsOnlyAMatchingReference) {
    serviceclient::SharedRef<Object> ref;
    int asked = 0;
    // The predicate would return true if it ran, so the null result and the count of 0 together
    // show that it is not called on an empty reference.
    EXPECT_EQ(ref.clearIf([&](const sp<Object>&) { return ++asked > 0; }), nullptr);
    EXPECT_EQ(asked, 0) << "an empty reference matches nothing";

    const sp<Object> held = new Object(7);
    ref.set(held);
    // The held id is 7, so asking for 8 must return null and leave the reference in place.
    EXPECT_EQ(ref.clearIf([](const sp<Object>& o) { return o->id == 8; }), nullptr);
    EXPECT_EQ(ref.get(), held);
    EXPECT_EQ(ref.clearIf([](const sp<Object>& o) { return o->id == 7; }), held);
    EXPECT_EQ(ref.get(), nullptr);
}

// One thread replaces and clears the reference while others use it: a
// reader's copy stays alive however often the reference changes.
TEST(SharedRef, ReadersKeepTheirCopyAliveWhileItIsReplaced) {
    serviceclient::SharedRef<Object> ref;
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::atomic<bool> sawReleased{false};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            while (!stop) {
                // The copy is a strong reference of this thread, so the object must outlast a
                // clear or set that happens before the check.
                const sp<Object> copy = ref.get();
                if (copy != nullptr && !copy->alive()) sawReleased = true;
                ++reads;
            }
        });
    }
    for (int round = 0; round < 5000; ++round) {
        if (round % 3 == 0) {
            ref.clear();
        } else {
            ref.set(new Object(round));
        }
    }
    while (reads < 1000) std::this_thread::yield();
    stop = true;
    for (auto& t : readers) t.join();
    EXPECT_FALSE(sawReleased);
}

}  // namespace
