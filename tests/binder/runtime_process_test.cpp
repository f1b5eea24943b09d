// The binder runtime across real processes: lookup, transactions, objects,
// references, death, statuses, one-way order, concurrency and identity.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <binder/BpBinder.h>
#include <binder/IPCThreadState.h>
#include <binder/IServiceManager.h>
#include <binder/Parcel.h>
#include <binder/ProcessState.h>
#include <gtest/gtest.h>

#include "BinderWorld.h"
#include "TestService.h"

using namespace android;
using namespace koral::test;

namespace {

// Counts events and lets a test wait for them.
class EventCounter {
public:
    // The count changes under the lock that waitFor holds while it tests it, so a hit cannot slip
    // in unnoticed between that test and the sleep.
    void hit() {
        std::lock_guard<std::mutex> lock(mLock);
        mCount++;
        mChanged.notify_all();
    }
    // Returns at once if n hits have already come, and false once the time is up. It is satisfied
    // by n or more, so a test that needs an exact number must also look at count().
    bool waitFor(int n, int timeoutMs = 20000) {
        std::unique_lock<std::mutex> lock(mLock);
        return mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return mCount >= n; });
    }
    int count() {
        std::lock_guard<std::mutex> lock(mLock);
        return mCount;
    }

private:
    std::mutex mLock;
    std::condition_variable mChanged;
    int mCount = 0;
};

class Recipient : public IBinder::DeathRecipient {
public:
    // mWho is written before the hit. A test that has returned from waitFor has passed through the
    // counter's lock after that write and can read mWho without a lock of its own.
    void binderDied(const wp<IBinder>& who) override {
        // The raw pointer takes no reference and serves only to compare identity with the proxy
        // that was linked.
        mWho = who.unsafe_get();
        events.hit();
    }
    EventCounter events;
    IBinder* mWho = nullptr;
};

// A local object of the test process: answers callbacks, tells when it dies.
class Callback : public BBinder {
public:
    // The counter is not owned. It must outlive this object, whose last reference may be dropped
    // by another thread long after the test let go of its own.
    explicit Callback(EventCounter* destroyed = nullptr) : mDestroyed(destroyed) {}
    ~Callback() override {
        if (mDestroyed) mDestroyed->hit();
    }
    std::atomic<int> calls{0};
    sp<IBinder> service;  // when set, a callback calls the service again (a nested call)

protected:
    // Without a service the answer is twice the argument, 21 giving 42. With one it is the
    // argument plus 1000, added by the service itself, 5 giving 1005, so the result shows which
    // path was taken.
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) override {
        // Codes other than the callback's go to the base class, which handles the standard ones
        // and refuses the rest.
        if (code != TestService::CALLBACK_CODE) return BBinder::onTransact(code, data, reply, flags);
        calls++;
        const int32_t v = data.readInt32();
        if (service != nullptr) {
            Parcel req, ans;
            req.writeInt32(v);
            req.writeInt32(1000);
            // Runs while the caller of this callback is itself still waiting for an answer, so it
            // needs a thread on the service's side that can take a call in the middle of its own.
            service->transact(TestService::ADD, req, &ans);
            reply->writeInt32(ans.readInt32());
        } else {
            reply->writeInt32(v * 2);
        }
        return NO_ERROR;
    }

private:
    EventCounter* mDestroyed;
};

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override { world = std::make_unique<BinderWorld>(); }

    void TearDown() override {
        // Children go before the world they are connected to. A test that kills a child leaves it
        // unreaped, so its pid cannot have been reused by now and the second kill does no harm.
        for (pid_t pid : children) {
            kill(pid, SIGKILL);
            waitChild(pid);
        }
        world.reset();
    }

    // Starts a TestService process and returns its binder.
    sp<IBinder> startService(const char* name, pid_t* outPid = nullptr) {
        const pid_t pid = startTestService(name, &latch);
        EXPECT_GT(pid, 0);
        if (pid > 0) children.push_back(pid);
        if (outPid) *outPid = pid;
        // checkService does not wait, so the name has to be registered by the time
        // startTestService returns. If it is not, the caller gets null.
        return defaultServiceManager()->checkService(String16(name));
    }

    std::unique_ptr<BinderWorld> world;
    std::vector<pid_t> children;
    // Handed to the services started above. The tests wait on it to learn that a service has
    // entered a blocking call or has handled the last one-way call.
    ProcessLatch latch;
};

// ---- lookup ------------------------------------------------------------

TEST_F(RuntimeTest, ServiceRegisteredInOneProcessIsFoundByAnother) {
    startService("test.found");
    const sp<IServiceManager> sm = defaultServiceManager();
    const sp<IBinder> b = sm->getService(String16("test.found"));
    ASSERT_NE(nullptr, b);
    // A non-null remoteBinder shows that the result is a proxy and not an object living in this
    // process.
    EXPECT_NE(nullptr, b->remoteBinder());
    EXPECT_EQ(String16(TestService::kDescriptor), b->getInterfaceDescriptor());
    EXPECT_EQ(NO_ERROR, b->pingBinder());
    // The same remote object is the same proxy within a process.
    EXPECT_EQ(b.get(), sm->checkService(String16("test.found")).get());

    const Vector<String16> names = sm->listServices();
    ASSERT_EQ(1u, names.size());
    EXPECT_EQ(String16("test.found"), names[0]);
}

TEST_F(RuntimeTest, CheckServiceOfMissingNameReturnsEmptyWithoutWaiting) {
    OutputCapture out;
    EXPECT_EQ(nullptr, defaultServiceManager()->checkService(String16("test.missing")));
    EXPECT_EQ(std::string::npos, out.text().find("Waiting for service"));
}

TEST_F(RuntimeTest, GetServiceFindsServiceRegisteredDuringTheWait) {
    // The order is forced: getService finds nothing and prints its waiting message, the releaser
    // sees the message and signals, and only then does the child register the name. Registered any
    // earlier, the service would be found on the first look and the wait would go untested.
    ProcessLatch go;
    const pid_t pid = forkChild([&] {
        go.wait();
        return serveTestService("test.late", nullptr, nullptr);
    });
    children.push_back(pid);
    OutputCapture out;  // after the fork: the child starts threads of its own
    // getService blocks this thread, so another one has to watch the output and let the child go.
    std::thread releaser([&] {
        out.waitFor("Waiting for service test.late...");
        go.signal();
    });
    const sp<IBinder> b = defaultServiceManager()->getService(String16("test.late"));
    releaser.join();
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(NO_ERROR, b->pingBinder());
}

// ---- transactions -------------------------------------------------------

struct EchoCase {
    const char* name;
    int32_t i32;
    int64_t i64;
    const char* s8;
    const char16_t* s16;
    std::vector<uint8_t> block;
};

TEST_F(RuntimeTest, EveryPrimitiveRoundTripsThroughATransaction) {
    const sp<IBinder> svc = startService("test.echo");
    ASSERT_NE(nullptr, svc);
    // Block lengths of 1 and 10 are not multiples of four, so the values after them test the
    // padding. The UTF-8 literal is split after \x9f because the following e would otherwise be
    // read as part of the hex escape. The last character of the UTF-16 text needs a surrogate
    // pair.
    const std::vector<EchoCase> cases = {
        {"zeros and empties", 0, 0, "", u"", {}},
        {"negative and 64-bit", -123456, INT64_MIN + 7, "ascii", u"ascii", {0xff}},
        {"extremes", INT32_MAX, INT64_MAX, "a", u"b", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"non-ascii", INT32_MIN, -1, "Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac", u"Gr\u00fc\u00dfe \u20ac \U0001F4FA",
         {0, 0, 0, 0}},
    };
    for (const EchoCase& c : cases) {
        SCOPED_TRACE(c.name);
        Parcel data, reply;
        data.writeInt32(c.i32);
        data.writeInt64(c.i64);
        data.writeString8(String8(c.s8));
        data.writeString16(String16(c.s16));
        data.writeInt32(static_cast<int32_t>(c.block.size()));
        data.write(c.block.data(), c.block.size());
        // A value after the block shows whether both sides skip the same padding: 10 bytes take up
        // 12 in a parcel, and a reader that advanced by 10 would get a wrong number here.
        data.writeInt32(0x5a5a5a5a);
        ASSERT_EQ(NO_ERROR, svc->transact(TestService::ECHO, data, &reply));
        EXPECT_EQ(c.i32, reply.readInt32());
        EXPECT_EQ(c.i64, reply.readInt64());
        EXPECT_STREQ(c.s8, reply.readString8().string());
        EXPECT_EQ(String16(c.s16), reply.readString16());
        // Fatal on mismatch, because the reads that follow depend on the block having the expected
        // length.
        ASSERT_EQ(static_cast<int32_t>(c.block.size()), reply.readInt32());
        std::vector<uint8_t> back(c.block.size());
        EXPECT_EQ(NO_ERROR, reply.read(back.data(), back.size()));
        EXPECT_EQ(c.block, back);
        EXPECT_EQ(0x5a5a5a5a, reply.readInt32());
        EXPECT_EQ(0u, reply.dataAvail());
        // Past the end every read is empty, and nothing outside the buffer is read.
        EXPECT_EQ(0, reply.readInt32());
        EXPECT_EQ(0, reply.readInt64());
        EXPECT_EQ(0u, reply.readString8().size());
        EXPECT_EQ(nullptr, reply.readStrongBinder());
    }
}

// ---- objects -------------------------------------------------------------

TEST_F(RuntimeTest, ServiceCallsBackAnObjectPassedToIt) {
    const sp<IBinder> svc = startService("test.cb");
    sp<Callback> cb = new Callback();
    Parcel data, reply;
    data.writeStrongBinder(cb);
    data.writeInt32(21);
    // No thread pool here: the call back can only reach the thread that waits.
    ASSERT_EQ(NO_ERROR, svc->transact(TestService::CALL_BACK, data, &reply));
    // The reply starts with the status the service got from its call to the callback, followed by
    // the callback's answer.
    EXPECT_EQ(NO_ERROR, reply.readInt32());
    EXPECT_EQ(42, reply.readInt32());
    EXPECT_EQ(1, cb->calls.load());
}

TEST_F(RuntimeTest, NestedCallsGoBackAndForthOnTheWaitingThreads) {
    const sp<IBinder> svc = startService("test.nested");
    sp<Callback> cb = new Callback();
    // The argument 5 travels to the service, back to the callback, and from there to the service
    // again, which adds 1000. Three calls are then open at once, with both processes waiting on
    // each other.
    cb->service = svc;  // the callback calls the service while the service's first call is in progress
    Parcel data, reply;
    data.writeStrongBinder(cb);
    data.writeInt32(5);
    ASSERT_EQ(NO_ERROR, svc->transact(TestService::CALL_BACK, data, &reply));
    EXPECT_EQ(NO_ERROR, reply.readInt32());
    EXPECT_EQ(1005, reply.readInt32());
}

TEST_F(RuntimeTest, ObjectComingBackToItsOwnerIsTheLocalObject) {
    const sp<IBinder> svc = startService("test.back");
    ProcessState::self()->startThreadPool();
    sp<Callback> cb = new Callback();
    Parcel hold, none;
    hold.writeStrongBinder(cb);
    ASSERT_EQ(NO_ERROR, svc->transact(TestService::HOLD, hold, &none));
    Parcel req, reply;
    ASSERT_EQ(NO_ERROR, svc->transact(TestService::RETURN_HELD, req, &reply));
    const sp<IBinder> back = reply.readStrongBinder();
    ASSERT_NE(nullptr, back);
    // The object must come home as the very pointer that was sent. A proxy to an object of one's
    // own process would send local calls through the driver and break comparisons by identity.
    EXPECT_EQ(cb.get(), back->localBinder());
    EXPECT_EQ(nullptr, back->remoteBinder());
}

TEST_F(RuntimeTest, RemoteReferenceKeepsLocalObjectAliveUntilReleased) {
    const sp<IBinder> svc = startService("test.refs");
    ProcessState::self()->startThreadPool();  // the release arrives on a pool thread
    // Declared outside the block so that it outlives the callback, whose destructor writes to it.
    EventCounter destroyed;
    {
        // At the end of this block the local pointer and the parcel that carried it are both gone,
        // so whatever still holds the object does so on behalf of the service.
        sp<Callback> cb = new Callback(&destroyed);
        Parcel hold, none;
        hold.writeStrongBinder(cb);
        ASSERT_EQ(NO_ERROR, svc->transact(TestService::HOLD, hold, &none));
    }
    EXPECT_EQ(0, destroyed.count()) << "the service's reference must keep the object alive";
    Parcel req, reply;
    ASSERT_EQ(NO_ERROR, svc->transact(TestService::RETURN_HELD, req, &reply));
    EXPECT_NE(nullptr, reply.readStrongBinder());
    // The returned object is referenced by the reply as well. Without freeing it, this process
    // itself could keep the callback alive after the service drops it, and the wait below would
    // time out.
    reply.freeData();
    Parcel drop, none;
    ASSERT_EQ(NO_ERROR, svc->transact(TestService::DROP, drop, &none));
    // The release travels back on its own and may come after the reply to DROP, so the test waits
    // for it instead of reading the count at once.
    EXPECT_TRUE(destroyed.waitFor(1)) << "the last remote holder let go: the owner's object must go";
}

// ---- death ---------------------------------------------------------------

TEST_F(RuntimeTest, KillingTheOwnerDeliversOneObituaryPerRecipient) {
    pid_t pid;
    const sp<IBinder> svc = startService("test.death", &pid);
    ProcessState::self()->startThreadPool();
    sp<Recipient> a = new Recipient(), b = new Recipient(), unlinked = new Recipient();
    // Linked first and then removed, so that the removal has to pick the right entry out of three.
    // A second removal finds nothing and says so.
    ASSERT_EQ(NO_ERROR, svc->linkToDeath(unlinked));
    ASSERT_EQ(NO_ERROR, svc->linkToDeath(a));
    ASSERT_EQ(NO_ERROR, svc->linkToDeath(b));
    ASSERT_EQ(NO_ERROR, svc->unlinkToDeath(unlinked));
    EXPECT_EQ(NAME_NOT_FOUND, svc->unlinkToDeath(unlinked));
    kill(pid, SIGKILL);
    ASSERT_TRUE(a->events.waitFor(1));
    ASSERT_TRUE(b->events.waitFor(1));
    EXPECT_EQ(svc.get(), a->mWho);
    EXPECT_EQ(0, unlinked->events.count());
    EXPECT_FALSE(svc->isBinderAlive());
    // Linking after the death is refused with an error. A caller must treat that as the notice,
    // since this recipient was not linked.
    EXPECT_EQ(DEAD_OBJECT, svc->linkToDeath(new Recipient()));
    Parcel data, reply;
    EXPECT_EQ(DEAD_OBJECT, svc->transact(TestService::ADD, data, &reply));
    // Exactly one each: a later ping on the dead proxy brings no second notice.
    EXPECT_EQ(DEAD_OBJECT, svc->pingBinder());
    EXPECT_EQ(1, a->events.count());
    EXPECT_EQ(1, b->events.count());
}

TEST_F(RuntimeTest, KillDuringTransactionGivesDeadObjectAndEmptyReply) {
    pid_t pid;
    const sp<IBinder> svc = startService("test.midcall", &pid);
    ProcessState::self()->startThreadPool();
    sp<Recipient> r = new Recipient();
    ASSERT_EQ(NO_ERROR, svc->linkToDeath(r));
    // The transaction blocks this thread, so another one does the killing. It waits for the latch
    // first: a kill before the service entered the call would test a call to a process already
    // dead.
    std::thread killer([&] {
        latch.wait();  // the service has entered the call
        kill(pid, SIGKILL);
    });
    Parcel data, reply;
    data.writeInt32(1);
    EXPECT_EQ(DEAD_OBJECT, svc->transact(TestService::BLOCK, data, &reply));
    killer.join();
    // A failed call leaves the reply empty, so code that reads it without checking the status gets
    // zeros and no stale data.
    EXPECT_EQ(0u, reply.dataSize());
    EXPECT_EQ(0, reply.readInt32());
    EXPECT_TRUE(r->events.waitFor(1));
}

TEST_F(RuntimeTest, OwnerDeathIsSeenWhileAChildItForkedLivesOn) {
    ProcessLatch ready, release;
    const pid_t pid = forkChild([&] {
        // The process state is set up and the service registered before the inner fork, so the
        // grandchild inherits the descriptors its parent has open at that point. Those copies are
        // what could hide the parent's death.
        sp<ProcessState> proc = ProcessState::self();
        if (defaultServiceManager()->addService(String16("test.forker"), new TestService(nullptr)) != NO_ERROR) {
            return 1;
        }
        // The child keeps running after its parent is gone: it must not keep the parent alive to the driver.
        forkChild([&] {
            release.wait();
            return 0;
        });
        // Sent after the fork and the registration, so the test neither looks the name up too
        // early nor kills the parent before the grandchild exists.
        ready.signal('r');
        proc->startThreadPool();
        IPCThreadState::self()->joinThreadPool();
        return 0;
    });
    children.push_back(pid);
    ASSERT_EQ('r', ready.wait());
    const sp<IBinder> svc = defaultServiceManager()->checkService(String16("test.forker"));
    ASSERT_NE(nullptr, svc);
    ProcessState::self()->startThreadPool();
    sp<Recipient> r = new Recipient();
    ASSERT_EQ(NO_ERROR, svc->linkToDeath(r));
    // The signal reaches this one pid. The grandchild stays blocked on its latch and holds its
    // inherited descriptors.
    kill(pid, SIGKILL);
    EXPECT_TRUE(r->events.waitFor(1));
    // Released only after the obituary was waited for. If the grandchild ended earlier, its
    // descriptors would close and the notice would prove nothing.
    release.signal();
}

TEST_F(RuntimeTest, DeathOfRegisteredServiceRemovesItFromTheRegistry) {
    pid_t pid;
    const sp<IBinder> svc = startService("test.gone", &pid);
    ProcessState::self()->startThreadPool();
    sp<Recipient> r = new Recipient();
    ASSERT_EQ(NO_ERROR, svc->linkToDeath(r));
    kill(pid, SIGKILL);
    ASSERT_TRUE(r->events.waitFor(1));
    // The registry's notice was queued with ours, before any call we make now, and it
    // handles its work in order: its answer already knows of the death.
    EXPECT_EQ(nullptr, defaultServiceManager()->checkService(String16("test.gone")));
}

// ---- statuses ----------------------------------------------------------

TEST_F(RuntimeTest, OnlyNegativeStatusesTravelBack) {
    const sp<IBinder> svc = startService("test.status");
    struct Case {
        int32_t returned;
        status_t expected;
        size_t replySize;
    } cases[] = {{0, NO_ERROR, 4}, {5, NO_ERROR, 4}, {BAD_VALUE, BAD_VALUE, 0}, {PERMISSION_DENIED, PERMISSION_DENIED, 0}};
    // A result of 5 arrives as NO_ERROR with the four bytes of the reply, the number 77, intact. A
    // negative result arrives unchanged, but the reply is dropped, so reading it gives 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.returned);
        Parcel data, reply;
        data.writeInt32(c.returned);
        EXPECT_EQ(c.expected, svc->transact(TestService::STATUS, data, &reply));
        EXPECT_EQ(c.replySize, reply.dataSize());
        EXPECT_EQ(c.replySize ? 77 : 0, reply.readInt32());
    }
    Parcel data, reply;
    EXPECT_EQ(UNKNOWN_TRANSACTION, svc->transact(0x1234, data, &reply));
    EXPECT_EQ(0u, reply.dataSize());
}

// ---- one-way and concurrency -------------------------------------------

TEST_F(RuntimeTest, OneWayCallsArriveInTheOrderSent) {
    const sp<IBinder> svc = startService("test.oneway");
    constexpr int kCalls = 300;
    // Runs one step past kCalls: the values 0 to 299 are followed by -1, which tells the service
    // that the sequence is over and is not counted among the records.
    for (int i = 0; i <= kCalls; i++) {
        Parcel data;
        data.writeInt32(i == kCalls ? -1 : i);
        ASSERT_EQ(NO_ERROR, svc->transact(TestService::RECORD, data, nullptr, IBinder::FLAG_ONEWAY));
    }
    // One-way calls return before they are handled. Without this wait the two-way GET_RECORDS
    // could overtake calls still in the queue and find the list too short.
    latch.wait();  // the last one has been handled
    Parcel data, reply;
    ASSERT_EQ(NO_ERROR, svc->transact(TestService::GET_RECORDS, data, &reply));
    ASSERT_EQ(kCalls, reply.readInt32());
    for (int i = 0; i < kCalls; i++) ASSERT_EQ(i, reply.readInt32());
}

TEST_F(RuntimeTest, ManyThreadsInSeveralProcessesEachGetTheirOwnReplies) {
    startService("test.stress");
    constexpr int kProcesses = 3, kThreads = 4, kCalls = 150;
    auto client = [](int seed) {
        const sp<IBinder> svc = defaultServiceManager()->checkService(String16("test.stress"));
        if (svc == nullptr) return 1;
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; t++) {
            threads.emplace_back([&, t] {
                for (int i = 0; i < kCalls; i++) {
                    // No two calls share a sum, so a reply given to the wrong thread or process
                    // shows up. Seed 2, thread 3, call 149 sends 2030149 and 149 and expects
                    // 2030298.
                    const int32_t a = seed * 1000000 + t * 10000 + i;
                    Parcel data, reply;
                    data.writeInt32(a);
                    data.writeInt32(i);
                    if (svc->transact(TestService::ADD, data, &reply) != NO_ERROR || reply.readInt32() != a + i) {
                        failures++;
                    }
                }
            });
        }
        for (auto& th : threads) th.join();
        return failures.load() == 0 ? 0 : 2;
    };
    std::vector<pid_t> pids;
    // Forked before client(0) starts its threads here: a fork copies only the calling thread, and
    // a lock held by another would stay locked in the child. The processes then run side by side.
    for (int p = 1; p < kProcesses; p++) pids.push_back(forkChild([&, p] { return client(p); }));
    EXPECT_EQ(0, client(0));
    for (pid_t pid : pids) EXPECT_EQ(0, waitChild(pid));
}

TEST_F(RuntimeTest, ThreadPoolGrowsWhileEveryThreadIsBusy) {
    const sp<IBinder> svc = startService("test.pool");
    constexpr int kCallers = 5;  // more than one pool thread must serve them at the same time
    std::atomic<int> gathered{0};
    std::vector<std::thread> callers;
    for (int i = 0; i < kCallers; i++) {
        callers.emplace_back([&] {
            Parcel data, reply;
            // Tells the service how many callers to expect. They have to be inside the call
            // together, so a pool that stopped growing below five would not serve them all.
            data.writeInt32(kCallers);
            // Failed calls add nothing, so the total falls short of five if a caller goes
            // unserved.
            if (svc->transact(TestService::GATHER, data, &reply) == NO_ERROR) gathered += reply.readInt32();
        });
    }
    for (auto& t : callers) t.join();
    EXPECT_EQ(kCallers, gathered.load());
}

TEST_F(RuntimeTest, ForkedChildCannotReachItsParentsObjectsThroughInheritedHandles) {
    const sp<IBinder> parentSvc = startService("test.parent");
    startService("test.childs");
    ASSERT_NE(nullptr, parentSvc);
    sp<IBinder> inherited = parentSvc;
    const int rc = waitChild(forkChild([&] {
        // The child's first handle names another object than the parent's first.
        const sp<IBinder> own = defaultServiceManager()->checkService(String16("test.childs"));
        if (own == nullptr) return 1;
        Parcel data, reply;
        // Handle numbers are counted per process, so the number kept in the inherited proxy may
        // now stand for test.childs. Used as it is, the call would succeed on the wrong object.
        // DEAD_OBJECT shows that the proxy knows it belongs to another process.
        if (inherited->transact(TestService::ADD, data, &reply) != DEAD_OBJECT) return 2;
        inherited.clear();  // gives nothing back: the reference is the parent's
        Parcel add, sum;
        add.writeInt32(2);
        add.writeInt32(3);
        // Comes after the inherited proxy was cleared: had that released the handle by number, the
        // child's own service would have lost its reference and this call would fail.
        if (own->transact(TestService::ADD, add, &sum) != NO_ERROR || sum.readInt32() != 5) return 3;
        return 0;
    }));
    EXPECT_EQ(0, rc);
    // The parent's reference must have survived everything the child did with its copy.
    EXPECT_EQ(NO_ERROR, parentSvc->pingBinder());
}

// ---- identity ----------------------------------------------------------

TEST_F(RuntimeTest, ServiceSeesTheCallersRealPidAndUid) {
    startService("test.id");
    // Runs in this process and again in a forked child. getpid is asked where the call is made, so
    // a child still known under its parent's identity would return 2.
    auto check = [] {
        const sp<IBinder> svc = defaultServiceManager()->checkService(String16("test.id"));
        Parcel data, reply;
        if (svc == nullptr || svc->transact(TestService::CALLING_ID, data, &reply) != NO_ERROR) return 1;
        const int32_t pid = reply.readInt32();
        const int32_t uid = reply.readInt32();
        return pid == getpid() && uid == static_cast<int32_t>(getuid()) ? 0 : 2;
    };
    EXPECT_EQ(0, check());
    EXPECT_EQ(0, waitChild(forkChild(check)));
}

}  // namespace
