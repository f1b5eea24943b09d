// What a process keeps with a binder (attached objects), a local object's
// dump, and the calling identity a thread may clear and give back.
#include <stdlib.h>
#include <unistd.h>

#include <thread>

#include <binder/Binder.h>
#include <binder/BpBinder.h>
#include <binder/IPCThreadState.h>
#include <gtest/gtest.h>

using namespace android;

namespace {

// Records what the cleanup callback saw; it is passed to attachObject as the cookie.
struct Cleanups {
    int runs = 0;
    void* lastObject = nullptr;
};

void cleanup(const void* /*id*/, void* obj, void* cookie) {
    auto* c = static_cast<Cleanups*>(cookie);
    c->runs++;
    c->lastObject = obj;
}

// Runs the same steps on a local binder and on a proxy, as both must treat attached objects alike.
TEST(AttachedObjects, FoundUntilDetachedAndCleanedUpWithTheBinder) {
    const struct {
        const char* name;
        std::function<sp<IBinder>()> make;
    } kinds[] = {
        {"local", [] { return sp<IBinder>(new BBinder()); }},
        {"proxy", [] { return sp<IBinder>(new BpBinder(0)); }},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        Cleanups cleanups;
        // Only the addresses matter: they serve as ids and as the attached objects.
        int first = 1, second = 2, kept = 3;
        {
            // The only strong reference, so leaving this block destroys the binder and triggers
            // the cleanup checked below.
            const sp<IBinder> b = k.make();
            EXPECT_EQ(nullptr, b->findObject(&first));
            b->attachObject(&first, &first, &cleanups, cleanup);
            b->attachObject(&first, &second, &cleanups, cleanup);  // the id is taken: the first stays
            EXPECT_EQ(&first, b->findObject(&first));
            b->detachObject(&first);
            EXPECT_EQ(nullptr, b->findObject(&first));
            b->attachObject(&kept, &kept, &cleanups, cleanup);
            EXPECT_EQ(0, cleanups.runs) << "detaching runs no cleanup";
        }
        // Only kept was still attached: first had been detached, and second was never stored.
        EXPECT_EQ(1, cleanups.runs);
        EXPECT_EQ(&kept, cleanups.lastObject);
    }
}

TEST(BinderDump, LocalObjectDumpsNothingAndSucceeds) {
    const sp<IBinder> b = new BBinder();
    EXPECT_EQ(NO_ERROR, b->dump(1, Vector<String16>()));
}

TEST(CallingIdentity, ClearedToThisProcessAndGivenBack) {
    setenv("BINDER_SOCKET", "/nonexistent/binder", 1);  // no driver is needed here
    // A new thread has no state yet, whatever earlier tests did on the main one, and selfOrNull
    // must not create it.
    std::thread([] { EXPECT_EQ(nullptr, IPCThreadState::selfOrNull()); }).join();
    IPCThreadState* self = IPCThreadState::self();
    EXPECT_EQ(self, IPCThreadState::selfOrNull());

    // The uid sits in the upper 32 bits and the pid in the lower: uid 1234 and pid 5678 pack into
    // 5299989648942.
    const int64_t caller = (int64_t(1234) << 32) | 5678;
    self->restoreCallingIdentity(caller);
    EXPECT_EQ(5678, self->getCallingPid());
    EXPECT_EQ(1234u, self->getCallingUid());
    // Clearing returns the old identity in packed form, which is what restoring needs later.
    EXPECT_EQ(caller, self->clearCallingIdentity());
    EXPECT_EQ(getpid(), self->getCallingPid());
    EXPECT_EQ(getuid(), self->getCallingUid());
    self->restoreCallingIdentity(caller);
    EXPECT_EQ(5678, self->getCallingPid());
}

}  // namespace
