// The registry under a flood: one caller cannot queue lookups without end,
// the names it holds are bounded, and listing them stays cheap.
#include <errno.h>
#include <stdio.h>

#include <binder/Binder.h>
#include <binder/IServiceManager.h>
#include <gtest/gtest.h>
#include <utils/String8.h>

#include "BinderWorld.h"
#include "RawPeer.h"

using namespace android;
using namespace koral::test;

namespace {

TEST(RegistryLimits, LookupsPipelinedOnOneThreadAreCutOffAndOthersAreServed) {
    BinderWorld world;
    constexpr int kLookups = 1000;
    RawProcess flooder(world.socketPath());
    // A failed send already means the connection was cut, so the loop stops there. Replies are
    // counted only afterwards, which leaves the whole batch unread while it is being sent.
    for (int i = 0; i < kLookups; i++) {
        if (flooder.thread.sendTransaction(0, IBinder::PING_TRANSACTION, 0, 0) != 0) break;
    }
    int answered = 0;
    while (answered < kLookups && flooder.thread.next() == ipc::REPLY_DELIVERED) answered++;
    EXPECT_LT(answered, kLookups);
    // EAGAIN would mean that nothing had arrived on a connection that is still open, so a stall
    // would not count as a cut-off.
    EXPECT_NE(-EAGAIN, flooder.thread.lastReceive()) << "the flooder's connection must be closed";

    // A second process with its own connection registers a name and looks it up again. The
    // registry hands back the child's own object, hence the plain comparison.
    const int rc = waitChild(forkChild([] {
        const sp<IBinder> service = new BBinder();
        if (defaultServiceManager()->addService(String16("bystander"), service) != NO_ERROR) return 1;
        return defaultServiceManager()->checkService(String16("bystander")) == service ? 0 : 2;
    }));
    EXPECT_EQ(0, rc);
}

TEST(RegistryLimits, NamesAreCappedAndListedInOrder) {
    BinderWorld world;
    constexpr int kMaxNames = 4096;
    const int rc = waitChild(forkChild([] {
        const sp<IServiceManager> sm = defaultServiceManager();
        const sp<IBinder> service = new BBinder();
        char name[32];
        for (int i = 0; i < kMaxNames; i++) {
            // Zero padding makes text order equal to number order: svc.00009 sorts before
            // svc.00010, while svc.9 would sort after svc.10.
            snprintf(name, sizeof name, "svc.%05d", i);
            if (sm->addService(String16(name), service) != NO_ERROR) return 1;
        }
        if (sm->addService(String16("svc.one.too.many"), service) != NO_MEMORY) return 2;
        if (sm->addService(String16("svc.00007"), new BBinder()) != NO_ERROR) return 3;  // replacing still works
        const Vector<String16> names = sm->listServices();
        // Still 4096 after one refused name and one replacement: neither may add an entry. The
        // strict comparison below also rules out duplicates.
        if (names.size() != size_t(kMaxNames)) return 4;
        for (size_t i = 1; i < names.size(); i++) {
            if (!(names[i - 1] < names[i])) return 5;
        }
        return String8(names[0]) == "svc.00000" && String8(names[kMaxNames - 1]) == "svc.04095" ? 0 : 6;
    }));
    EXPECT_EQ(0, rc);
}

}  // namespace
