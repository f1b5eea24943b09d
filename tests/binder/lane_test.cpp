// Direct connections ("lanes") between a calling thread and a service:
// which calls take them, that nothing else a caller sees changes (identity,
// nested calls, objects, one-way order, death, fork, bounds), and what a
// message on a lane cannot do.
#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <binder/Binder.h>
#include <binder/BpBinder.h>
#include <binder/IPCThreadState.h>
#include <binder/IServiceManager.h>
#include <binder/Parcel.h>
#include <binder/ProcessState.h>
#include <gtest/gtest.h>

#include "BinderWorld.h"
#include "LaneArea.h"
#include "Protocol.h"
#include "RawPeer.h"
#include "Socket.h"
#include "TestService.h"

using namespace android;
using namespace koral::test;

namespace {

// Calls a warm-up makes back to back before it paces itself; also the calls
// checked after a warm lane.
constexpr int kWarmUpCalls = 3;
// How long a lane may take to come, or to go. Where a test needs a lane for
// what it checks, it calls until it has one, for this long at most.
constexpr int kLaneChangeMs = 5000;
// The bound of a wait for what comes only after an idle time.
constexpr int kLongWaitMs = 30000;

class Deadline {
public:
    explicit Deadline(int ms = kLaneChangeMs) : mUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms)) {}
    bool passed() const { return std::chrono::steady_clock::now() >= mUntil; }

private:
    const std::chrono::steady_clock::time_point mUntil;
};

pid_t threadId() { return static_cast<pid_t>(syscall(SYS_gettid)); }

// Where a test's threads wait, alive with their lanes, while the test looks.
class Rendezvous {
public:
    // A thread has come, and waits to be let go.
    void arriveAndWait() {
        std::unique_lock<std::mutex> guard(mLock);
        mArrived++;
        mChanged.notify_all();
        mChanged.wait(guard, [&] { return mReleased; });
    }
    void awaitArrivals(int n) {
        std::unique_lock<std::mutex> guard(mLock);
        mChanged.wait(guard, [&] { return mArrived >= n; });
    }
    void release() {
        std::lock_guard<std::mutex> guard(mLock);
        mReleased = true;
        mChanged.notify_all();
    }

private:
    std::mutex mLock;
    std::condition_variable mChanged;
    int mArrived = 0;
    bool mReleased = false;
};

sp<IBinder> lookup(const std::string& name) { return defaultServiceManager()->checkService(String16(name.c_str())); }

bool isLaneName(const std::string& name) {
    const std::string prefix = "BinderLane_";
    return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
           name.find_first_not_of("0123456789abcdefABCDEF", prefix.size()) == std::string::npos;
}

// The threads of process `pid` that serve lanes.
int laneThreads(pid_t pid) { return countThreads(pid, isLaneName); }

// Polls until process `pid` has `expected` lane threads; the last count seen.
int awaitLaneThreads(pid_t pid, int expected) {
    const Deadline deadline;
    int n = laneThreads(pid);
    while (n != expected && !deadline.passed()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        n = laneThreads(pid);
    }
    return n;
}

// Where, and for whom, the service ran one THREAD_NAME call.
struct Served {
    status_t err = UNKNOWN_ERROR;
    std::string thread;
    pid_t pid = 0;
    uid_t uid = 0;
    bool onLane() const { return err == NO_ERROR && isLaneName(thread); }
};

Served whoServes(const sp<IBinder>& svc) {
    Served s;
    Parcel data, reply;
    s.err = svc->transact(TestService::THREAD_NAME, data, &reply);
    s.thread = reply.readString8().string();
    s.pid = reply.readInt32();
    s.uid = static_cast<uid_t>(reply.readInt32());
    return s;
}

// Calls `svc` until a call is served on a lane, or fails, or fails `check`,
// or the lane is late; the last call. A thread takes in its lane on a call
// through the driver, so calls go on meanwhile.
Served warmLane(const sp<IBinder>& svc, const std::function<bool(const Served&)>& check = nullptr,
               int timeoutMs = kLaneChangeMs) {
    const Deadline deadline(timeoutMs);
    Served s = whoServes(svc);
    for (int i = 1; s.err == NO_ERROR && (!check || check(s)) && !s.onLane() && !deadline.passed(); i++) {
        if (i >= kWarmUpCalls) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        s = whoServes(svc);
    }
    return s;
}

// Warms this thread's lane, expecting it to be taken; false when a call failed.
bool expectWarmLane(const sp<IBinder>& svc, int timeoutMs = kLaneChangeMs) {
    const Served s = warmLane(svc, nullptr, timeoutMs);
    EXPECT_EQ(NO_ERROR, s.err);
    if (s.err == NO_ERROR) {
        EXPECT_TRUE(s.onLane()) << "no lane within " << timeoutMs << " ms; the last call served on \"" << s.thread
                                << "\"";
    }
    return s.err == NO_ERROR;
}

// What a caller in a child process reports with its exit code.
enum ChildResult {
    kDone = 0,
    kNoService = 1,
    kCallFailed = 2,
    kWrongAnswer = 3,
    kWrongCaller = 4,
    kOffLane = 5,  // all else held, but a call that should have been served on a lane was not
};

std::string explain(int rc) {
    switch (rc) {
        case kDone: return "done";
        case kNoService: return "the lookup found nothing";
        case kCallFailed: return "a call failed, or did not fail as it should";
        case kWrongAnswer: return "a wrong answer, or a call back ran on another thread";
        case kWrongCaller: return "the service saw another caller's pid or uid";
        case kOffLane: return "a call that should have been served on a lane was not";
        default: return "the child ended with " + std::to_string(rc);
    }
}

// A child's checks, from any of its threads: the first fault, else whether a lane was missed.
class Verdict {
public:
    void fault(int code) {
        int none = kDone;
        mFault.compare_exchange_strong(none, code);
    }
    void laneServed(const std::string& thread) {
        if (!isLaneName(thread)) mOffLane = true;
    }
    // Warms this thread's lane to `svc`: false when a call failed.
    bool warm(const sp<IBinder>& svc) {
        const Served s = warmLane(svc);
        if (s.err != NO_ERROR) fault(kCallFailed);
        laneServed(s.thread);
        return s.err == NO_ERROR;
    }
    int result() const { return mFault != kDone ? mFault.load() : mOffLane ? kOffLane : kDone; }

private:
    std::atomic<int> mFault{kDone};
    std::atomic<bool> mOffLane{false};
};

// Warms the lane, then makes `more` calls: each must show the service this
// process's pid and uid, and be served on a lane.
int callAsItself(const sp<IBinder>& svc, int more) {
    const auto itself = [](const Served& s) { return s.pid == getpid() && s.uid == getuid(); };
    for (int i = 0; i <= more; i++) {
        const Served s = warmLane(svc, itself);  // one call once on the lane
        if (s.err != NO_ERROR) return kCallFailed;
        if (!itself(s)) return kWrongCaller;
        if (!s.onLane()) return kOffLane;
    }
    return kDone;
}

// A warm-up's outcome as one byte on a latch.
char warmUpByte(const Served& s) { return s.err != NO_ERROR ? 'x' : s.onLane() ? 'l' : 'd'; }

// Answers a call back with twice its value, or with what `next` answers to
// it; notes the thread it ran on.
class CallBackTarget : public BBinder {
public:
    explicit CallBackTarget(sp<IBinder> next = nullptr, ProcessLatch* called = nullptr)
        : mNext(std::move(next)), mCalled(called) {}
    std::atomic<pid_t> ranOn{0};

protected:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) override {
        if (code != TestService::CALLBACK_CODE) return BBinder::onTransact(code, data, reply, flags);
        ranOn = threadId();
        if (mCalled != nullptr) mCalled->signal();
        const int32_t value = data.readInt32();
        if (mNext == nullptr) return reply->writeInt32(value * 2);
        Parcel request, answer;
        request.writeInt32(value);
        const status_t err = mNext->transact(TestService::CALLBACK_CODE, request, &answer);
        return err == NO_ERROR ? reply->writeInt32(answer.readInt32()) : err;
    }

private:
    const sp<IBinder> mNext;
    ProcessLatch* const mCalled;
};

// Counts the death notices of one object.
class DeathWatch : public IBinder::DeathRecipient {
public:
    void binderDied(const wp<IBinder>& /*who*/) override {
        std::lock_guard<std::mutex> lock(mLock);
        mDeaths++;
        mChanged.notify_all();
    }
    int deathsWithin(int timeoutMs) {
        std::unique_lock<std::mutex> lock(mLock);
        mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return mDeaths > 0; });
        return mDeaths;
    }

private:
    std::mutex mLock;
    std::condition_variable mChanged;
    int mDeaths = 0;
};

// Forks a TestService process whose pool may have `maxThreads` threads, and
// whose latch is `latch`; its pid once it serves, or -1.
pid_t startBoundedService(const char* name, size_t maxThreads, ProcessLatch* latch = nullptr) {
    ProcessLatch ready;
    const pid_t pid = forkChild([&] {
        ProcessState::self()->setThreadPoolMaxThreadCount(maxThreads);
        return serveTestService(name, &ready, latch);
    });
    if (pid > 0 && ready.wait() == 'r') return pid;
    if (pid > 0) waitChild(pid);
    return -1;
}

// Forks a third process that gives the service `name` an object of its own
// to call (it doubles, and signals `called` each time); its pid once the
// service holds it, or -1.
pid_t startHeldDoubler(const char* name, ProcessLatch* called) {
    ProcessLatch ready;
    const pid_t pid = forkChild([&]() -> int {
        const sp<IBinder> svc = lookup(name);
        if (svc == nullptr) {
            ready.signal('x');
            return kNoService;
        }
        ProcessState::self()->startThreadPool();
        Parcel hold, none;
        hold.writeStrongBinder(new CallBackTarget(nullptr, called));
        ready.signal(svc->transact(TestService::HOLD, hold, &none) == NO_ERROR ? 'r' : 'x');
        for (;;) pause();
    });
    if (pid > 0 && ready.wait() == 'r') return pid;
    if (pid > 0) waitChild(pid);
    return -1;
}

class LaneTest : public ::testing::Test {
protected:
    explicit LaneTest(BinderWorld::Start start = BinderWorld::Start::DriverAndRegistry,
                      const std::vector<std::string>& driverOptions = {})
        : world(start, driverOptions) {}

    void TearDown() override {
        for (pid_t pid : children) {
            kill(pid, SIGKILL);
            waitChild(pid);
        }
    }

    // Starts a TestService process (its latch is `latch`) and looks it up.
    sp<IBinder> startService(const char* name, pid_t* outPid = nullptr) {
        const pid_t pid = startTestService(name, &latch);
        EXPECT_GT(pid, 0);
        if (pid > 0) children.push_back(pid);
        if (outPid) *outPid = pid;
        return lookup(name);
    }

    // Starts a TestService process whose pool may have `maxThreads` threads
    // (see startBoundedService), and looks it up.
    sp<IBinder> startBounded(const char* name, size_t maxThreads, ProcessLatch* serviceLatch = nullptr) {
        const pid_t pid = startBoundedService(name, maxThreads, serviceLatch);
        EXPECT_GT(pid, 0);
        if (pid <= 0) return nullptr;
        children.push_back(pid);
        return lookup(name);
    }

    // Starts a TestService process that holds an object of a third process
    // to call out to (see startHeldDoubler), and looks it up.
    sp<IBinder> startCallingOut(const char* name, ProcessLatch* called) {
        const sp<IBinder> svc = startService(name);
        const pid_t third = svc == nullptr ? -1 : startHeldDoubler(name, called);
        EXPECT_GT(third, 0);
        if (third <= 0) return nullptr;
        children.push_back(third);
        return svc;
    }

    // One-way calls to one object run in order: once a last one has run, so
    // have those sent before it. Whether it ran.
    bool oneWayCallsRan(const sp<IBinder>& svc) {
        Parcel last;
        last.writeInt32(-1);
        return svc->transact(TestService::RECORD, last, nullptr, IBinder::FLAG_ONEWAY) == NO_ERROR &&
               latch.wait() == '!';
    }

    // Waits for a child the test ends itself.
    int reap(pid_t pid, int timeoutMs = 20000) {
        children.erase(std::remove(children.begin(), children.end(), pid), children.end());
        return waitChild(pid, timeoutMs);
    }

    BinderWorld world;
    std::vector<pid_t> children;
    ProcessLatch latch;
};

// ---- which calls take a lane -------------------------------------------

// The driver makes the lane after a first call through it; the thread takes
// it in on a later call through the driver, so how soon is not fixed.
TEST_F(LaneTest, TheFirstPlainCallGoesThroughTheDriverAndLaterOnesTakeALane) {
    const sp<IBinder> svc = startService("lane.first");
    ASSERT_NE(nullptr, svc);
    const Served first = whoServes(svc);
    ASSERT_EQ(NO_ERROR, first.err);
    EXPECT_FALSE(first.onLane()) << "served on \"" << first.thread << "\"";
    EXPECT_TRUE(expectWarmLane(svc));
}

TEST_F(LaneTest, EachCallingThreadHasALaneOfItsOwnThatServesAllItsPlainCalls) {
    pid_t service;
    const sp<IBinder> svc = startService("lane.own", &service);
    ASSERT_NE(nullptr, svc);
    // The lane's thread, which then serves every call of this thread.
    auto calls = [&](std::string* lane) {
        const Served warm = warmLane(svc);
        ASSERT_TRUE(warm.onLane()) << "served on \"" << warm.thread << "\"";
        *lane = warm.thread;
        for (int i = 1; i <= kWarmUpCalls; i++) EXPECT_EQ(*lane, whoServes(svc).thread) << "call " << i << " after";
    };
    std::string first, second;
    calls(&first);
    EXPECT_EQ(1, laneThreads(service)) << "one lane for one calling thread";
    std::thread([&] {
        calls(&second);
        EXPECT_EQ(2, laneThreads(service)) << "a lane for each calling thread";
    }).join();
    EXPECT_NE(first, second);
}

TEST_F(LaneTest, OneWayCallsAndCallsCarryingAnObjectAreNeverServedOnALane) {
    const sp<IBinder> svc = startService("lane.never");
    ASSERT_NE(nullptr, svc);
    ASSERT_TRUE(expectWarmLane(svc));
    const sp<IBinder> object = new BBinder();
    const struct {
        const char* name;
        uint32_t flags;
        bool withObject;
    } cases[] = {
        {"one-way", IBinder::FLAG_ONEWAY, false},
        {"carrying an object", 0, true},
        {"one-way carrying an object", IBinder::FLAG_ONEWAY, true},
    };
    constexpr int kCalls = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < kCalls; i++) {
            Parcel data, reply;
            if (c.withObject) data.writeStrongBinder(object);
            ASSERT_EQ(NO_ERROR, svc->transact(TestService::NOTE_THREAD, data, &reply, c.flags));
        }
        ASSERT_TRUE(oneWayCallsRan(svc));
        Parcel data, reply;
        ASSERT_EQ(NO_ERROR, svc->transact(TestService::NOTED_THREADS, data, &reply));
        ASSERT_EQ(kCalls, reply.readInt32());
        for (int i = 0; i < kCalls; i++) {
            const std::string thread = reply.readString8().string();
            EXPECT_FALSE(thread.empty());
            EXPECT_FALSE(isLaneName(thread)) << "call " << i + 1;
        }
    }
}

// The context manager here is a TestService whose pool may grow as any
// service's: only the handle keeps its calls off lanes.
class LaneContextManagerTest : public LaneTest {
protected:
    LaneContextManagerTest() : LaneTest(BinderWorld::Start::DriverOnly) {}
};

TEST_F(LaneContextManagerTest, CallsToTheContextManagerAreNeverServedOnALane) {
    ProcessLatch ready;
    const pid_t manager = forkChild([&] {
        const sp<ProcessState> proc = ProcessState::self();
        proc->setContextObject(new TestService(nullptr));
        ready.signal(proc->becomeContextManager() ? 'r' : 'x');
        proc->startThreadPool();
        IPCThreadState::self()->joinThreadPool();
        return 0;
    });
    children.push_back(manager);
    ASSERT_EQ('r', ready.wait());
    const sp<IBinder> context = ProcessState::self()->getContextObject(nullptr);
    ASSERT_NE(nullptr, context);
    // Longer than a lane takes to come to another node.
    for (int i = 1; i <= 20; i++) {
        const Served s = whoServes(context);
        ASSERT_EQ(NO_ERROR, s.err);
        EXPECT_FALSE(isLaneName(s.thread)) << "call " << i;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(0, laneThreads(manager));
}

// ---- identity ----------------------------------------------------------

constexpr uid_t kOtherUid = 65534;

class LaneIdentityTest : public LaneTest {
protected:
    LaneIdentityTest()
        : LaneTest(BinderWorld::Start::DriverAndRegistry, {"--allow-uid", std::to_string(kOtherUid)}) {}
};

TEST_F(LaneIdentityTest, LaneCallsShowTheCallersRealPidAndUid) {
    ASSERT_NE(nullptr, startService("lane.identity"));
    // The directory opened to every user: the driver's own check decides.
    ASSERT_EQ(0, chmod(world.dir().c_str(), 0755));
    ASSERT_EQ(0, chmod(world.socketPath().c_str(), 0777));
    const struct {
        const char* name;
        bool otherUser;
    } cases[] = {{"the service's user", false}, {"another user", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.otherUser && geteuid() != 0) {
            GTEST_LOG_(INFO) << "acting as another user needs root: case skipped";
            continue;
        }
        const int rc = waitChild(forkChild([&]() -> int {
            if (c.otherUser &&
                (setresgid(kOtherUid, kOtherUid, kOtherUid) != 0 || setresuid(kOtherUid, kOtherUid, kOtherUid) != 0)) {
                return kWrongCaller;
            }
            const sp<IBinder> svc = lookup("lane.identity");
            return svc == nullptr ? kNoService : callAsItself(svc, 2);
        }));
        EXPECT_EQ(kDone, rc) << explain(rc);
    }
}

// ---- nested calls ------------------------------------------------------

constexpr const char* kNestedService = "lane.nested";
constexpr const char* kDoubler = "lane.nested.doubler";

// The caller, without a thread pool: a lane call whose service calls back
// (directly or through the relay) must reach the thread that waits.
int callBackFromLaneCall(bool throughRelay, ProcessLatch* doublerReady, ProcessLatch* relayReady) {
    const sp<IBinder> svc = lookup(kNestedService);
    if (svc == nullptr) return kNoService;
    const sp<CallBackTarget> doubler = new CallBackTarget();
    if (throughRelay) {
        if (defaultServiceManager()->addService(String16(kDoubler), doubler) != NO_ERROR) return kCallFailed;
        doublerReady->signal();
        if (relayReady->wait() != 'r') return kNoService;
    } else {
        Parcel hold, none;
        hold.writeStrongBinder(doubler);
        if (svc->transact(TestService::HOLD, hold, &none) != NO_ERROR) return kCallFailed;
    }
    Verdict verdict;
    if (!verdict.warm(svc)) return verdict.result();
    Parcel data, reply;
    data.writeInt32(21);
    if (svc->transact(TestService::CALL_HELD, data, &reply) != NO_ERROR || reply.readInt32() != NO_ERROR) {
        return kCallFailed;
    }
    if (reply.readInt32() != 42 || doubler->ranOn.load() != threadId()) return kWrongAnswer;
    verdict.laneServed(reply.readString8().string());
    return verdict.result();
}

// The third process: gives the service a relay to the caller's doubler.
int serveRelay(ProcessLatch* doublerReady, ProcessLatch* relayReady) {
    if (doublerReady->wait() == 0) return kNoService;
    const sp<IBinder> doubler = lookup(kDoubler);
    const sp<IBinder> svc = lookup(kNestedService);
    if (doubler == nullptr || svc == nullptr) {
        relayReady->signal('x');
        return kNoService;
    }
    ProcessState::self()->startThreadPool();
    Parcel hold, none;
    hold.writeStrongBinder(new CallBackTarget(doubler));
    relayReady->signal(svc->transact(TestService::HOLD, hold, &none) == NO_ERROR ? 'r' : 'x');
    for (;;) pause();
}

TEST_F(LaneTest, ACallBackFromALaneCallReachesTheWaitingThread) {
    ASSERT_NE(nullptr, startService(kNestedService));
    const struct {
        const char* name;
        bool throughRelay;
    } cases[] = {{"directly", false}, {"through a third process", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessLatch doublerReady, relayReady;
        const pid_t caller = forkChild([&] { return callBackFromLaneCall(c.throughRelay, &doublerReady, &relayReady); });
        children.push_back(caller);
        if (c.throughRelay) children.push_back(forkChild([&] { return serveRelay(&doublerReady, &relayReady); }));
        const int rc = reap(caller);
        EXPECT_EQ(kDone, rc) << explain(rc);
    }
}

// ---- objects in replies ------------------------------------------------

TEST_F(LaneTest, ObjectsInTheReplyToALaneCallKeepTheirIdentity) {
    const sp<IBinder> svc = startService("lane.objects");
    const sp<IBinder> other = startService("lane.objects.other");
    ASSERT_NE(nullptr, svc);
    ASSERT_NE(nullptr, other);
    const struct {
        const char* name;
        sp<IBinder> object;
    } cases[] = {{"the caller's own object", new BBinder()}, {"another process's object", other}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Parcel hold, none;
        hold.writeStrongBinder(c.object);
        ASSERT_EQ(NO_ERROR, svc->transact(TestService::HOLD, hold, &none));
        ASSERT_TRUE(expectWarmLane(svc));
        for (int i = 0; i < 2; i++) {
            Parcel data, reply;
            ASSERT_EQ(NO_ERROR, svc->transact(TestService::RETURN_HELD, data, &reply));
            EXPECT_EQ(c.object.get(), reply.readStrongBinder().get()) << "reply " << i + 1;
        }
        const Served after = whoServes(svc);
        EXPECT_TRUE(after.onLane()) << "after the replies, a call served on \"" << after.thread << "\"";
    }
}

// Polls until the service's NEW_OBJECT objects are all gone; the last count seen.
// It asks from a thread of its own, so that no call on the caller's lanes lets anything go.
int awaitNoLiveObjects(const sp<IBinder>& svc) {
    int live = -1;
    std::thread([&] {
        const Deadline deadline;
        do {
            Parcel data, reply;
            live = svc->transact(TestService::LIVE_OBJECTS, data, &reply) == NO_ERROR ? reply.readInt32() : -1;
            if (live != 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (live != 0 && !deadline.passed());
    }).join();
    return live;
}

// A lane's reply lets go of its objects once it is sent, as a reply through
// the driver does: what the caller releases is released in the owner.
TEST_F(LaneTest, ObjectsOfALaneReplyLiveNoLongerThanTheirHolders) {
    constexpr int kThreads = 8;
    constexpr int kCycles = 25;
    const sp<IBinder> svc = startService("lane.lifetime");
    ASSERT_NE(nullptr, svc);
    std::atomic<int> failed{0};
    Rendezvous callersLive;  // and so do their lanes
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++) {
        threads.emplace_back([&] {
            if (!expectWarmLane(svc)) failed++;
            for (int i = 0; i < kCycles; i++) {
                Parcel data, reply;
                if (svc->transact(TestService::NEW_OBJECT, data, &reply) != NO_ERROR ||
                    reply.readStrongBinder() == nullptr) {
                    failed++;
                }
            }
            callersLive.arriveAndWait();
        });
    }
    callersLive.awaitArrivals(kThreads);
    EXPECT_EQ(0, failed.load());
    EXPECT_EQ(0, awaitNoLiveObjects(svc)) << "objects the owner still holds after their holders let go";
    callersLive.release();
    for (std::thread& t : threads) t.join();
}

// ---- statuses and payloads ---------------------------------------------

TEST_F(LaneTest, StatusesAndRepliesOfLaneCallsAreThoseOfCallsThroughTheDriver) {
    const sp<IBinder> svc = startService("lane.replies");
    ASSERT_NE(nullptr, svc);
    ASSERT_TRUE(expectWarmLane(svc));
    const struct {
        uint32_t code;
        int32_t returned;
        status_t expected;
        size_t replySize;
    } cases[] = {
        {TestService::STATUS, NO_ERROR, NO_ERROR, 4},
        {TestService::STATUS, 5, NO_ERROR, 4},
        {TestService::STATUS, BAD_VALUE, BAD_VALUE, 0},
        {TestService::STATUS, PERMISSION_DENIED, PERMISSION_DENIED, 0},
        {0x1234, 0, UNKNOWN_TRANSACTION, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.returned);
        Parcel data, reply;
        data.writeInt32(c.returned);
        EXPECT_EQ(c.expected, svc->transact(c.code, data, &reply));
        EXPECT_EQ(c.replySize, reply.dataSize());
        EXPECT_EQ(c.replySize ? 77 : 0, reply.readInt32());
    }
    // Near the largest call there is, there and back.
    const std::vector<uint8_t> block(120 * 1024, 0x5a);
    Parcel data, reply;
    data.writeInt32(-7);
    data.writeInt64(int64_t(1) << 40);
    data.writeString8(String8("eight"));
    data.writeString16(String16("sixteen"));
    data.writeInt32(static_cast<int32_t>(block.size()));
    data.write(block.data(), block.size());
    data.writeInt32(99);
    ASSERT_EQ(NO_ERROR, svc->transact(TestService::ECHO, data, &reply));
    EXPECT_EQ(-7, reply.readInt32());
    EXPECT_EQ(int64_t(1) << 40, reply.readInt64());
    EXPECT_STREQ("eight", reply.readString8().string());
    EXPECT_EQ(String16("sixteen"), reply.readString16());
    ASSERT_EQ(static_cast<int32_t>(block.size()), reply.readInt32());
    std::vector<uint8_t> back(block.size());
    ASSERT_EQ(NO_ERROR, reply.read(back.data(), back.size()));
    EXPECT_EQ(block, back);
    EXPECT_EQ(99, reply.readInt32());
    // One too large is refused unsent, and the lane goes on.
    Parcel tooLarge, none;
    tooLarge.write(std::vector<uint8_t>(129 * 1024).data(), 129 * 1024);
    EXPECT_EQ(FAILED_TRANSACTION, svc->transact(TestService::ECHO, tooLarge, &none));
    const Served after = whoServes(svc);
    EXPECT_TRUE(after.onLane()) << "after the refusal, a call served on \"" << after.thread << "\"";
}

// ---- one-way order -----------------------------------------------------

TEST_F(LaneTest, OneWayCallsKeepTheirOrderBetweenLaneCalls) {
    const sp<IBinder> svc = startService("lane.order");
    ASSERT_NE(nullptr, svc);
    constexpr int kThreads = 4, kCalls = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++) {
        threads.emplace_back([&, t] {
            expectWarmLane(svc);
            for (int i = 0; i < kCalls; i++) {
                const Served s = whoServes(svc);
                ASSERT_EQ(NO_ERROR, s.err);
                EXPECT_TRUE(s.onLane()) << "thread " << t << " served on \"" << s.thread << "\"";
                Parcel data;
                data.writeInt32(t * kCalls + i);
                ASSERT_EQ(NO_ERROR, svc->transact(TestService::RECORD, data, nullptr, IBinder::FLAG_ONEWAY));
            }
        });
    }
    for (std::thread& t : threads) t.join();
    ASSERT_TRUE(oneWayCallsRan(svc));
    Parcel data, reply;
    ASSERT_EQ(NO_ERROR, svc->transact(TestService::GET_RECORDS, data, &reply));
    ASSERT_EQ(kThreads * kCalls, reply.readInt32());
    std::vector<int> next(kThreads, 0);
    for (int k = 0; k < kThreads * kCalls; k++) {
        const int32_t v = reply.readInt32();
        ASSERT_TRUE(v >= 0 && v < kThreads * kCalls) << v;
        EXPECT_EQ(next[v / kCalls]++, v % kCalls) << "thread " << v / kCalls;
    }
}

// ---- death -------------------------------------------------------------

TEST_F(LaneTest, EveryLaneCallWaitingOnAServiceGetsDeadObjectWhenItDies) {
    constexpr int kThreads = 3;
    pid_t service;
    const sp<IBinder> svc = startService("lane.death", &service);
    ASSERT_NE(nullptr, svc);
    ProcessState::self()->startThreadPool();  // death notices come on pool threads
    const sp<DeathWatch> watch = new DeathWatch();
    ASSERT_EQ(NO_ERROR, svc->linkToDeath(watch));
    expectWarmLane(svc);
    const pid_t caller = forkChild([]() -> int {
        const sp<IBinder> own = lookup("lane.death");
        if (own == nullptr) return kNoService;
        Verdict verdict;
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; i++) {
            threads.emplace_back([&] {
                if (!verdict.warm(own)) return;
                Parcel data, reply;
                if (own->transact(TestService::BLOCK, data, &reply) != DEAD_OBJECT) verdict.fault(kCallFailed);
                if (reply.dataSize() != 0) verdict.fault(kWrongAnswer);
            });
        }
        for (std::thread& t : threads) t.join();
        return verdict.result();
    });
    children.push_back(caller);
    for (int i = 0; i < kThreads; i++) EXPECT_EQ('!', latch.wait()) << "every call is inside the service";
    kill(service, SIGKILL);  // also after a failed wait, so that the callers end
    const int rc = reap(caller, kLaneChangeMs);
    EXPECT_EQ(kDone, rc) << explain(rc);
    EXPECT_EQ(1, watch->deathsWithin(kLaneChangeMs));
    Parcel data, reply;
    EXPECT_EQ(DEAD_OBJECT, svc->transact(TestService::ADD, data, &reply)) << "this thread's lane call";
}

TEST_F(LaneTest, ACallerThatDiesEndsItsLaneWhileTheServiceServesOthers) {
    pid_t service;
    const sp<IBinder> svc = startService("lane.callerdeath", &service);
    ASSERT_NE(nullptr, svc);
    ASSERT_TRUE(expectWarmLane(svc));  // this thread is one of the others
    const int before = laneThreads(service);
    const struct {
        const char* name;
        bool midCall;
    } cases[] = {{"between calls", false}, {"while its call is served", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessLatch warmed;
        const pid_t caller = forkChild([&]() -> int {
            const sp<IBinder> own = lookup("lane.callerdeath");
            warmed.signal(own == nullptr ? 'x' : warmUpByte(warmLane(own)));
            Parcel data, reply;
            if (own != nullptr && c.midCall) own->transact(TestService::PARK, data, &reply);
            for (;;) pause();
        });
        children.push_back(caller);
        const char warmUp = warmed.wait();
        ASSERT_NE('x', warmUp);
        EXPECT_EQ('l', warmUp) << "the caller's warm-up was not served on a lane";
        if (c.midCall) {
            ASSERT_EQ('!', latch.wait()) << "the call is inside the service";
        }
        EXPECT_EQ(before + 1, laneThreads(service));
        kill(caller, SIGKILL);
        EXPECT_EQ(-SIGKILL, reap(caller));
        Parcel data, reply;
        if (c.midCall) {
            EXPECT_EQ(NO_ERROR, svc->transact(TestService::UNPARK, data, &reply));
        }
        EXPECT_EQ(before, awaitLaneThreads(service, before)) << "the dead caller's lane thread ends";
        ASSERT_TRUE(addsUp(svc));
    }
}

// ---- fork --------------------------------------------------------------

// Latches between the test, a caller with a lane and the child it forks.
struct ForkLatches {
    ProcessLatch parentSays, childSays, endLane, release, finish;
};

// The forked child: calls as itself, reports, and calls once more when released.
int childOfLaneOwner(const char* name, ForkLatches* l) {
    const sp<IBinder> svc = lookup(name);
    const int rc = svc == nullptr ? kNoService : callAsItself(svc, 0);
    l->childSays.signal(char('0' + rc));
    if (l->release.wait() == 0) return kCallFailed;
    const int again = svc == nullptr ? kNoService : callAsItself(svc, 0);
    l->childSays.signal(char('0' + again));
    return again;
}

// The caller with a lane: forks, then ends its lane when told, by exiting or by dropping its proxy.
int forkingLaneOwner(const char* name, bool exits, ForkLatches* l) {
    sp<IBinder> svc = lookup(name);
    if (svc == nullptr) {
        l->parentSays.signal('x');
        return kNoService;
    }
    const char warmUp = warmUpByte(warmLane(svc));
    const pid_t child = forkChild([&] { return childOfLaneOwner(name, l); });
    l->parentSays.signal(child > 0 ? warmUp : 'x');
    if (l->endLane.wait() == 0 || exits) return kDone;
    svc.clear();
    l->parentSays.signal('d');
    l->finish.wait();
    return waitChild(child);
}

TEST_F(LaneTest, AForkedChildNeverUsesItsParentsLanes) {
    const struct {
        const char* name;
        const char* service;
        bool exits;
    } cases[] = {{"the parent drops its proxy", "lane.fork.drop", false}, {"the parent exits", "lane.fork.exit", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pid_t service;
        ASSERT_NE(nullptr, startService(c.service, &service));
        ForkLatches l;
        const pid_t parent = forkChild([&] { return forkingLaneOwner(c.service, c.exits, &l); });
        children.push_back(parent);
        const char warmUp = l.parentSays.wait();
        ASSERT_NE('x', warmUp);
        EXPECT_EQ('l', warmUp) << "the parent's warm-up was not served on a lane";
        const int child = l.childSays.wait() - '0';
        EXPECT_EQ(kDone, child) << explain(child);
        const int both = laneThreads(service);
        EXPECT_EQ(2, both) << "the parent's lane and the child's own";
        l.endLane.signal();
        if (c.exits) {
            EXPECT_EQ(kDone, reap(parent));
        } else {
            EXPECT_EQ('d', l.parentSays.wait());
        }
        EXPECT_EQ(both - 1, awaitLaneThreads(service, both - 1)) << "the parent's lane ends while the child lives";
        l.release.signal();
        const int again = l.childSays.wait() - '0';
        EXPECT_EQ(kDone, again) << "after the parent's lane ended: " << explain(again);
        if (!c.exits) {
            l.finish.signal();
            EXPECT_EQ(kDone, reap(parent));
        }
    }
}

// ---- bounds ------------------------------------------------------------

// A service serves no more lanes than its pool may have threads, and one
// calling process takes all but one of those at most.
TEST_F(LaneTest, AServiceGetsNoMoreLanesThanItsPoolMayHaveThreads) {
    constexpr int kCalls = 200;
    const struct {
        int maxThreads;
        int callers;
        int oneProcessHolds;  // all but one, one at least
    } cases[] = {{4, 6, 3}, {1, 3, 1}, {0, 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("pool maximum " + std::to_string(c.maxThreads));
        const std::string name = "lane.bounds." + std::to_string(c.maxThreads);
        const pid_t service = startBoundedService(name.c_str(), size_t(c.maxThreads));
        ASSERT_GT(service, 0);
        children.push_back(service);
        const sp<IBinder> svc = lookup(name);
        ASSERT_NE(nullptr, svc);
        std::atomic<int> wrong{0}, finished{0};
        Rendezvous done;
        std::vector<std::thread> callers;
        for (int t = 0; t < c.callers; t++) {
            callers.emplace_back([&, t] {
                for (int i = 0; i < kCalls; i++) {
                    Parcel data, reply;
                    data.writeInt32(t * kCalls);
                    data.writeInt32(i);
                    if (svc->transact(TestService::ADD, data, &reply) != NO_ERROR || reply.readInt32() != t * kCalls + i) {
                        wrong++;
                    }
                }
                finished++;
                done.arriveAndWait();
            });
        }
        // Counted while no caller has ended: the thread of a lane whose caller
        // has ended lives on a moment after the driver has counted it gone.
        int most = 0;
        while (finished < c.callers) {
            most = std::max(most, laneThreads(service));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        done.release();
        for (std::thread& t : callers) t.join();
        EXPECT_EQ(0, wrong.load());
        EXPECT_LE(most, c.maxThreads) << "lanes beyond the pool maximum";
        EXPECT_EQ(c.oneProcessHolds, most) << "lanes up to one process's share, the other callers through the driver";
    }
}

// One busy client never holds all of a service's lanes: its threads call on
// and on, and a bystander still gets a lane at once.
TEST_F(LaneTest, OneBusyClientLeavesLanesForOthers) {
    constexpr int kBusyThreads = 6;
    const sp<IBinder> svc = startBounded("lane.share", 4);
    ASSERT_NE(nullptr, svc);
    ProcessLatch warmed;
    const pid_t busy = forkChild([&]() -> int {
        const sp<IBinder> own = lookup("lane.share");
        std::vector<std::thread> threads;
        for (int t = 0; t < kBusyThreads; t++) {
            threads.emplace_back([&] {
                // Calls enough for a lane, as far as one may be had, then calls on.
                Served s;
                for (int i = 0; i < 4 * kWarmUpCalls; i++) s = whoServes(own);
                warmed.signal(warmUpByte(s));
                while (whoServes(own).err == NO_ERROR) {
                }
            });
        }
        for (std::thread& t : threads) t.join();
        return kCallFailed;
    });
    children.push_back(busy);
    for (int t = 0; t < kBusyThreads; t++) ASSERT_NE('x', warmed.wait()) << "a busy client's call failed";
    EXPECT_TRUE(expectWarmLane(svc)) << "the bystander";
}

// A thread that calls once, and may never call again, starts no thread in the service.
TEST_F(LaneTest, ThreadsThatCallOnceStartNoLaneThread) {
    constexpr int kThreads = 16;
    pid_t service;
    const sp<IBinder> svc = startService("lane.once", &service);
    ASSERT_NE(nullptr, svc);
    Rendezvous callersLive;
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; i++) {
        threads.emplace_back([&] {
            EXPECT_EQ(NO_ERROR, whoServes(svc).err);
            // And once more through the driver, which any lane would have reached this thread by.
            Parcel data, reply;
            data.writeStrongBinder(new BBinder());
            EXPECT_EQ(NO_ERROR, svc->transact(TestService::NOTE_THREAD, data, &reply));
            callersLive.arriveAndWait();
        });
    }
    callersLive.awaitArrivals(kThreads);
    EXPECT_EQ(0, laneThreads(service));
    callersLive.release();
    for (std::thread& t : threads) t.join();
}

// Idle lanes do not pin a service's places: a new caller gets the place of
// the lane used least recently, and that lane's caller goes on calling.
TEST_F(LaneTest, AnIdleLaneMakesRoomForANewCaller) {
    const sp<IBinder> svc = startBounded("lane.reclaim", 1);
    ASSERT_NE(nullptr, svc);
    std::mutex lock;
    std::condition_variable changed;
    int step = 0;  // 1: the first caller has its lane; 2: the second has had its turn
    auto await = [&](int s) {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [&] { return step >= s; });
    };
    auto advance = [&](int s) {
        std::lock_guard<std::mutex> guard(lock);
        step = s;
        changed.notify_all();
    };
    std::thread first([&] {
        EXPECT_TRUE(expectWarmLane(svc));
        advance(1);
        await(2);
        for (int i = 0; i < kWarmUpCalls; i++) EXPECT_EQ(NO_ERROR, whoServes(svc).err) << "call " << i + 1;
    });
    await(1);
    // Its place comes once the first lane has been idle for its time, however loaded the machine.
    std::thread([&] { EXPECT_TRUE(expectWarmLane(svc, kLongWaitMs)) << "the second caller"; }).join();
    advance(2);
    first.join();
}

// How long a lane must have been idle before its service may end it to make room.
constexpr auto kLaneIdleTime = std::chrono::milliseconds(100);

// A lane in a call is not idle, however long the call runs: it keeps its
// place while a newcomer asks for one, and serves its caller after the call.
TEST_F(LaneTest, ALaneServingALongCallKeepsItsPlace) {
    const sp<IBinder> svc = startBounded("lane.longcall", 1, &latch);
    ASSERT_NE(nullptr, svc);
    std::thread first([&] {
        if (!expectWarmLane(svc)) return latch.signal('x');
        Parcel data, reply;
        EXPECT_EQ(NO_ERROR, svc->transact(TestService::PARK, data, &reply));
        EXPECT_EQ(1, reply.readInt32()) << "the long call was let go";
        EXPECT_TRUE(whoServes(svc).onLane()) << "its lane was taken while it served a call";
    });
    ASSERT_EQ('!', latch.wait()) << "the long call is inside the service";
    // The newcomer asks on every call until the long call has run for longer than the idle time.
    const auto start = std::chrono::steady_clock::now();
    std::thread([&] {
        while (std::chrono::steady_clock::now() - start < 3 * kLaneIdleTime) {
            const Served s = whoServes(svc);
            ASSERT_EQ(NO_ERROR, s.err);
            EXPECT_FALSE(s.onLane()) << "the newcomer took the place of a lane in a call";
        }
    }).join();
    Parcel unpark, none;
    EXPECT_EQ(NO_ERROR, svc->transact(TestService::UNPARK, unpark, &none));
    first.join();
}

// A lane is ended to make room only once idle: a caller that calls on and on
// loses its lane to a newcomer only after a pause of the idle time.
TEST_F(LaneTest, OnlyALaneIdleForItsTimeMakesRoom) {
    constexpr int kNewcomerCalls = 200;
    const sp<IBinder> svc = startBounded("lane.busy", 1);
    ASSERT_NE(nullptr, svc);
    struct Call {
        std::chrono::steady_clock::time_point start, end;
        bool onLane;
    };
    std::vector<Call> calls;
    std::atomic<bool> done{false};
    ProcessLatch warmed;
    std::thread first([&] {
        const bool warm = expectWarmLane(svc);
        warmed.signal(warm ? 'l' : 'x');
        while (warm && !done) {
            const auto start = std::chrono::steady_clock::now();
            const Served s = whoServes(svc);
            calls.push_back({start, std::chrono::steady_clock::now(), s.onLane()});
            if (s.err != NO_ERROR) break;
        }
    });
    ASSERT_EQ('l', warmed.wait());
    std::thread([&] {
        for (int i = 0; i < kNewcomerCalls && !whoServes(svc).onLane(); i++) {
        }
    }).join();
    done = true;
    first.join();
    // The coarse clock the service reads may lag by a few ms.
    const auto leastPause = kLaneIdleTime - std::chrono::milliseconds(20);
    for (size_t i = 1; i < calls.size(); i++) {
        if (!calls[i - 1].onLane || calls[i].onLane) continue;
        EXPECT_GE(calls[i].start - calls[i - 1].end, leastPause) << "the lane was ended after call " << i;
    }
}

// ---- the end of a lane -------------------------------------------------

TEST_F(LaneTest, ALaneEndsWithTheCallersLastProxyOrItsThread) {
    constexpr int kThreads = 2;
    pid_t service;
    sp<IBinder> svc = startService("lane.end", &service);
    const struct {
        const char* name;
        bool dropProxy;
    } cases[] = {{"the last proxy is dropped", true}, {"the calling threads exit", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (svc == nullptr) svc = lookup("lane.end");
        ASSERT_NE(nullptr, svc);
        const int before = laneThreads(service);
        std::mutex lock;
        std::condition_variable changed;
        int warmed = 0;
        bool go = false;
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; i++) {
            threads.emplace_back([&] {
                {
                    const sp<IBinder> own = svc;
                    expectWarmLane(own);
                }
                std::unique_lock<std::mutex> guard(lock);
                warmed++;
                changed.notify_all();
                changed.wait(guard, [&] { return go; });
            });
        }
        auto letThreadsGo = [&] {
            {
                std::lock_guard<std::mutex> guard(lock);
                go = true;
                changed.notify_all();
            }
            for (std::thread& t : threads) t.join();
            threads.clear();
        };
        {
            std::unique_lock<std::mutex> guard(lock);
            changed.wait(guard, [&] { return warmed == kThreads; });
        }
        EXPECT_EQ(before + kThreads, laneThreads(service));
        if (c.dropProxy) {
            svc.clear();  // while the threads that used it live on
        } else {
            letThreadsGo();
        }
        EXPECT_EQ(before, awaitLaneThreads(service, before));
        if (!threads.empty()) letThreadsGo();
    }
}

// ---- what a lane message cannot do -------------------------------------

// This process's ends of lanes: unnamed SOCK_SEQPACKET sockets (its
// connections to the driver are named by the driver's path).
std::vector<int> laneEnds() {
    std::vector<int> ends;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        const int fd = std::stoi(entry.path().filename());
        int type = 0;
        socklen_t typeLen = sizeof type;
        sockaddr_un peer{};
        socklen_t peerLen = sizeof peer;
        if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &typeLen) == 0 && type == SOCK_SEQPACKET &&
            getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) == 0 && peerLen <= sizeof(sa_family_t)) {
            ends.push_back(fd);
        }
    }
    return ends;
}

// Warms this thread's lane to `svc`; its end here, or -1.
int warmLaneEnd(const sp<IBinder>& svc) {
    const std::vector<int> before = laneEnds();
    if (!expectWarmLane(svc)) return -1;
    std::vector<int> added;
    for (int fd : laneEnds()) {
        if (std::find(before.begin(), before.end(), fd) == before.end()) added.push_back(fd);
    }
    EXPECT_EQ(1u, added.size()) << "lane ends that came with the warm-up";
    return added.size() == 1 ? added[0] : -1;
}

// What came back on a lane end.
struct LaneAnswer {
    uint32_t type = 0;  // 0: the lane ended
    int32_t status = 0;
    uint64_t id = 0;
    bool timedOut = false;
};

LaneAnswer laneAnswer(int fd, Parcel* reply = nullptr) {
    LaneAnswer a;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, kLaneChangeMs) != 1) {
        a.timedOut = true;
        return a;
    }
    std::vector<uint8_t> in(ipc::kMaxMessage);
    const ssize_t n = ipc::receiveMessage(fd, in.data(), in.size());
    ipc::Message msg;
    if (n <= 0 || !ipc::parseMessage(in.data(), size_t(n), &msg)) return a;
    a.type = msg.hdr.type;
    a.status = msg.hdr.status;
    a.id = msg.hdr.id;
    if (reply != nullptr) reply->ipcSetData(msg.data, msg.hdr.dataSize, {}, {});
    return a;
}

// The serving side takes the caller and the object from the driver, never
// from the message: a message that claims others is served as this caller's
// call to the lane's object.
TEST_F(LaneTest, ALaneMessageClaimsNeitherAnotherCallerNorAnotherObject) {
    const sp<IBinder> svc = startService("lane.claims");
    ASSERT_NE(nullptr, svc);
    const int lane = warmLaneEnd(svc);
    ASSERT_GE(lane, 0);
    ipc::MsgHeader hdr = ipc::makeHeader(ipc::TRANSACTION, 0xdead0000, 0, TestService::THREAD_NAME);
    hdr.senderPid = 1;
    hdr.senderUid = kOtherUid;
    ASSERT_EQ(0, ipc::sendMessage(lane, hdr, nullptr, nullptr));
    Parcel reply;
    const LaneAnswer a = laneAnswer(lane, &reply);
    ASSERT_EQ(uint32_t(ipc::REPLY_DELIVERED), a.type);
    EXPECT_EQ(NO_ERROR, a.status);
    EXPECT_TRUE(isLaneName(reply.readString8().string()));
    EXPECT_EQ(getpid(), reply.readInt32());
    EXPECT_EQ(static_cast<int32_t>(getuid()), reply.readInt32());
}

// A message a lane does not carry is not served as a call: the lane ends or
// answers with an error, and the service goes on serving everyone else.
TEST_F(LaneTest, AMessageALaneDoesNotCarryIsNotServed) {
    pid_t service;
    const sp<IBinder> svc = startService("lane.refuses", &service);
    ASSERT_NE(nullptr, svc);
    // Handed in by address, it would be this object, which does not exist.
    flat_binder_object forged{};
    forged.type = BINDER_TYPE_BINDER;
    forged.binder = 0xdead0000;
    forged.cookie = 0xdead0000;
    const uint32_t offset = 0;
    const struct {
        const char* name;
        uint32_t type;
        uint32_t flags;
        bool withObject;
    } cases[] = {
        {"a call carrying an object", ipc::TRANSACTION, 0, true},
        {"a one-way call", ipc::TRANSACTION, ipc::FLAG_ONEWAY, false},
        {"a reply", ipc::REPLY, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A thread of its own for each, as its lane is spoilt.
        std::thread([&] {
            const int lane = warmLaneEnd(svc);
            ASSERT_GE(lane, 0);
            ipc::MsgHeader hdr = ipc::makeHeader(c.type, 0, c.flags, TestService::HOLD);
            if (c.withObject) {
                hdr.dataSize = sizeof forged;
                hdr.objectCount = 1;
            }
            ASSERT_EQ(0, ipc::sendMessage(lane, hdr, c.withObject ? &forged : nullptr, &offset));
            const LaneAnswer a = laneAnswer(lane);
            EXPECT_FALSE(a.timedOut) << "the lane neither answered nor ended";
            if (a.type != 0) {
                EXPECT_EQ(uint32_t(ipc::REPLY_DELIVERED), a.type);
                EXPECT_LT(a.status, NO_ERROR);
            }
        }).join();
        ASSERT_TRUE(addsUp(svc));
        Parcel data, reply;
        EXPECT_EQ(NO_ERROR, svc->transact(TestService::RETURN_HELD, data, &reply));
        EXPECT_EQ(nullptr, reply.readStrongBinder()) << "the service holds what it was handed";
    }
    EXPECT_EQ(1, awaitLaneThreads(service, 1)) << "only this thread's lane is left";
}

// A call to send on a lane end by hand: its code, number and one value.
int sendLaneCall(int lane, uint32_t code, uint64_t number, int32_t value = 0) {
    Parcel data;
    data.writeInt32(value);
    ipc::MsgHeader hdr = ipc::makeHeader(ipc::TRANSACTION, 0, 0, code, number);
    hdr.dataSize = static_cast<uint32_t>(data.dataSize());
    return ipc::sendMessage(lane, hdr, data.data(), nullptr);
}

// An answer on a lane is for the call it names: a caller takes no answer for another.
TEST_F(LaneTest, ALaneAnswerNamesTheCallItAnswers) {
    const sp<IBinder> svc = startService("lane.numbers");
    ASSERT_NE(nullptr, svc);
    const int lane = warmLaneEnd(svc);
    ASSERT_GE(lane, 0);
    for (const uint64_t number : {uint64_t(1000), uint64_t(7), uint64_t(0xfffffffe)}) {
        SCOPED_TRACE(number);
        ASSERT_EQ(0, sendLaneCall(lane, TestService::THREAD_NAME, number));
        const LaneAnswer a = laneAnswer(lane);
        EXPECT_EQ(uint32_t(ipc::REPLY_DELIVERED), a.type);
        EXPECT_EQ(number, a.id);
    }
    EXPECT_TRUE(whoServes(svc).onLane()) << "the thread's own calls after those";
}

// A lane holds one call at a time, as a thread of the driver waits for one
// reply at a time: calls sent before the last one was answered (one, or
// many) break the lane, and none of them is answered.
TEST_F(LaneTest, ALaneServesOneCallAtATime) {
    constexpr int kCalls = 50;
    const sp<IBinder> svc = startService("lane.onecall");
    ASSERT_NE(nullptr, svc);
    for (const int behind : {1, kCalls - 1}) {
        SCOPED_TRACE(behind);
        std::thread([&] {
            const int lane = warmLaneEnd(svc);
            ASSERT_GE(lane, 0);
            ASSERT_EQ(0, sendLaneCall(lane, TestService::PARK, 100));
            ASSERT_EQ('!', latch.wait()) << "the first call is inside the service";
            for (int i = 0; i < behind; i++) ASSERT_EQ(0, sendLaneCall(lane, TestService::THREAD_NAME, 101 + i));
            std::thread([&] {
                Parcel data, reply;
                EXPECT_EQ(NO_ERROR, svc->transact(TestService::UNPARK, data, &reply));
            }).join();
            const LaneAnswer a = laneAnswer(lane);
            EXPECT_FALSE(a.timedOut);
            EXPECT_EQ(0u, a.type) << "answered, with later calls sent before";
        }).join();
    }
    EXPECT_TRUE(expectWarmLane(svc)) << "the other callers' lanes";
}

// Bytes waiting on a lane end, answers not yet read; -1 once the lane has ended.
int unreadOnLane(int lane) {
    pollfd p{lane, POLLIN, 0};
    if (poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR)) != 0) return -1;
    int queued = 0;
    return ioctl(lane, SIOCINQ, &queued) == 0 ? queued : -1;
}

// A caller that sends its calls one at a time but never reads an answer
// would have the lane's thread wait for ever to hand one over, once the
// answers fill the socket. The lane ends instead, and its thread with it.
TEST_F(LaneTest, ACallerThatNeverReadsItsAnswersHoldsNoLaneThread) {
    constexpr int kMostCalls = 20000;
    pid_t service;
    const sp<IBinder> svc = startService("lane.unread", &service);
    ASSERT_NE(nullptr, svc);
    std::thread([&] {
        const int lane = warmLaneEnd(svc);
        ASSERT_GE(lane, 0);
        bool ended = false;
        for (int call = 0; call < kMostCalls && !ended; call++) {
            const int before = unreadOnLane(lane);
            if (before < 0 || sendLaneCall(lane, TestService::THREAD_NAME, uint64_t(call) + 1) != 0) {
                ended = true;
                break;
            }
            // Answered, or ended: the next call goes only after this one's answer.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            int now = before;
            while (now == before && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                now = unreadOnLane(lane);
            }
            ASSERT_NE(before, now) << "call " << call << " neither answered nor ended: the lane's thread is held";
            ended = now < 0;
        }
        EXPECT_TRUE(ended) << "the lane took " << kMostCalls << " answers nobody read";
    }).join();
    EXPECT_EQ(0, awaitLaneThreads(service, 0)) << "the lane's thread has ended";
    EXPECT_TRUE(expectWarmLane(svc)) << "the service serves others";
}

// ---- every failure answers the caller; no caller holds a service --------

// A call out of a lane call is the service's own: a caller that learns its
// call moved to the driver, and then never waits for it, holds nothing.
TEST_F(LaneTest, ACallOutOfALaneCallNeverWaitsForItsCaller) {
    ProcessLatch called;
    const sp<IBinder> svc = startCallingOut("lane.callout", &called);
    ASSERT_NE(nullptr, svc);
    std::thread([&] {
        const int lane = warmLaneEnd(svc);
        ASSERT_GE(lane, 0);
        ASSERT_EQ(0, sendLaneCall(lane, TestService::CALL_HELD, 1000, 21));
        const LaneAnswer a = laneAnswer(lane);
        EXPECT_EQ(uint32_t(ipc::LANE_MOVED), a.type);
        EXPECT_EQ(1000u, a.id);
        EXPECT_EQ('!', called.wait(kLaneChangeMs)) << "the call out waited for the caller";
    }).join();
    Parcel data, reply;
    data.writeInt32(21);
    ASSERT_EQ(NO_ERROR, svc->transact(TestService::CALL_HELD, data, &reply));
    EXPECT_EQ(NO_ERROR, reply.readInt32());
    EXPECT_EQ(42, reply.readInt32());
}

// Its values, once GET_RECORDS has `count` of them, for five seconds at most.
std::vector<int32_t> awaitRecords(const sp<IBinder>& svc, size_t count) {
    const Deadline deadline;
    std::vector<int32_t> values;
    for (;;) {
        Parcel data, reply;
        if (svc->transact(TestService::GET_RECORDS, data, &reply) != NO_ERROR) return values;
        values.assign(size_t(std::max(0, reply.readInt32())), 0);
        for (int32_t& v : values) v = reply.readInt32();
        if (values.size() >= count || deadline.passed()) return values;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// One client's death never cuts a service off from another: the call out of
// a lane call whose caller has died goes through, as a relayed one does, and
// the service's proxy of the third process stays alive for everyone.
TEST_F(LaneTest, ACallOutOfALaneCallGoesThroughWhenItsCallerHasDied) {
    ProcessState::self()->startThreadPool();  // death notices come on pool threads
    ProcessLatch called;
    const sp<IBinder> svc = startCallingOut("lane.orphan", &called);
    ASSERT_NE(nullptr, svc);
    ProcessLatch warmed;
    const pid_t caller = forkChild([&]() -> int {
        const sp<IBinder> own = lookup("lane.orphan");
        if (own == nullptr || defaultServiceManager()->addService(String16("lane.orphan.caller"), new BBinder()) != 0) {
            warmed.signal('x');
            return kNoService;
        }
        warmed.signal(warmUpByte(warmLane(own)));
        Parcel data, reply;
        data.writeInt32(21);
        own->transact(TestService::PARKED_CALL_HELD, data, &reply);
        for (;;) pause();
    });
    children.push_back(caller);
    ASSERT_EQ('l', warmed.wait()) << "the caller's warm-up was not served on a lane";
    const sp<IBinder> callerObject = lookup("lane.orphan.caller");
    ASSERT_NE(nullptr, callerObject);
    const sp<DeathWatch> watch = new DeathWatch();
    ASSERT_EQ(NO_ERROR, callerObject->linkToDeath(watch));
    ASSERT_EQ('!', latch.wait()) << "the call is inside the service";
    kill(caller, SIGKILL);
    EXPECT_EQ(-SIGKILL, reap(caller));
    ASSERT_EQ(1, watch->deathsWithin(kLaneChangeMs)) << "the driver has handled the caller's death";
    Parcel unpark, none;
    ASSERT_EQ(NO_ERROR, svc->transact(TestService::UNPARK, unpark, &none));
    EXPECT_EQ('!', called.wait(kLaneChangeMs)) << "the call out did not reach the third process";
    EXPECT_EQ(std::vector<int32_t>{NO_ERROR}, awaitRecords(svc, 1)) << "the call out's status";
    Parcel data, reply;
    data.writeInt32(21);
    ASSERT_EQ(NO_ERROR, svc->transact(TestService::CALL_HELD, data, &reply));
    EXPECT_EQ(NO_ERROR, reply.readInt32()) << "the service's proxy of the third process";
    EXPECT_EQ(42, reply.readInt32());
}

// A reply with objects goes through the driver: when the serving thread
// cannot reach it, the caller is answered all the same.
TEST_F(LaneTest, AReplyWithObjectsThatCannotReachTheDriverIsAnsweredAsFailed) {
    ASSERT_NE(nullptr, startService("lane.unreachable"));
    ProcessLatch warmed, go;
    const pid_t caller = forkChild([&]() -> int {
        const sp<IBinder> own = lookup("lane.unreachable");
        Parcel hold, none;
        hold.writeStrongBinder(new BBinder());
        if (own == nullptr || own->transact(TestService::HOLD, hold, &none) != NO_ERROR) {
            warmed.signal('x');
            return kNoService;
        }
        warmed.signal(warmUpByte(warmLane(own)));
        if (go.wait() == 0) return kCallFailed;
        Parcel data, reply;
        return own->transact(TestService::RETURN_HELD, data, &reply) == FAILED_TRANSACTION ? kDone : kCallFailed;
    });
    children.push_back(caller);
    ASSERT_EQ('l', warmed.wait()) << "the caller's warm-up was not served on a lane";
    // Paused past the greeting's time-out: the serving thread cannot join it.
    ASSERT_EQ(0, kill(world.driverPid(), SIGSTOP));
    go.signal();
    const int rc = reap(caller, 15000);
    kill(world.driverPid(), SIGCONT);
    EXPECT_EQ(kDone, rc) << explain(rc);
}

// ---- revocation -----------------------------------------------------------

// Whether the lane `fd` ends within the time a lane may take to go and then serves
// no call: one sent fails, or is answered only by the lane's end.
bool laneServesNoMore(int fd) {
    pollfd p{fd, POLLRDHUP, 0};
    EXPECT_EQ(1, poll(&p, 1, kLaneChangeMs)) << "the lane did not end";
    if (sendLaneCall(fd, TestService::THREAD_NAME, 1) != 0) return true;
    const LaneAnswer a = laneAnswer(fd);
    EXPECT_EQ(0u, a.type) << "a call was served, status " << a.status;
    return a.type == 0 && !a.timedOut;
}

// Nothing is reachable without a reference: once the driver has the caller's
// last reference back, its lane serves no call, whoever still holds an end.
TEST_F(LaneTest, ALaneServesNoMoreOnceItsCallerGaveItsReferenceBack) {
    sp<IBinder> svc = startService("lane.revoked");
    ASSERT_NE(nullptr, svc);
    const int lane = warmLaneEnd(svc);
    ASSERT_GE(lane, 0);
    const int kept = dup(lane);
    ASSERT_GE(kept, 0);
    // Given back as the runtime does when the last proxy goes, the proxy kept aside.
    ASSERT_EQ(NO_ERROR, ProcessState::self()->sendControl(ipc::DEC_HANDLE, svc->remoteBinder()->handle()));
    EXPECT_TRUE(laneServesNoMore(kept));
    close(kept);
}

// A process's death ends all its lanes at once: an end passed to another
// process serves nothing, and no call carries the dead owner's identity.
TEST_F(LaneTest, ALaneEndPassedOnServesNoMoreOnceItsOwnerHasDied) {
    ASSERT_NE(nullptr, startService("lane.passed"));
    int pair[2];
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair));
    const pid_t owner = forkChild([&]() -> int {
        const sp<IBinder> own = lookup("lane.passed");
        if (own == nullptr) return kNoService;
        const int lane = warmLaneEnd(own);
        if (lane < 0 || ipc::sendHeaderWithFd(pair[1], ipc::makeHeader(ipc::LANE), lane) != 0) return kCallFailed;
        for (;;) pause();
    });
    children.push_back(owner);
    close(pair[1]);
    std::vector<uint8_t> in(ipc::kMaxMessage);
    int passed = -1;
    ASSERT_GT(ipc::receiveMessage(pair[0], in.data(), in.size(), 0, &passed), 0);
    close(pair[0]);
    ASSERT_GE(passed, 0);
    ASSERT_EQ(0, sendLaneCall(passed, TestService::THREAD_NAME, 1));
    EXPECT_EQ(uint32_t(ipc::REPLY_DELIVERED), laneAnswer(passed).type) << "served while its owner lives";
    kill(owner, SIGKILL);
    EXPECT_EQ(-SIGKILL, reap(owner));
    EXPECT_TRUE(laneServesNoMore(passed));
    close(passed);
}

// A thread that lets the last proxy go ends the others' lanes to it, but
// each end's descriptor stays its owner's until the owner lets it go.
TEST_F(LaneTest, OnlyItsOwnThreadClosesALaneEnd) {
    sp<IBinder> svc = startService("lane.owner");
    ASSERT_NE(nullptr, svc);
    std::mutex lock;
    std::condition_variable changed;
    int end = -1;
    bool dropped = false;
    std::thread owner([&] {
        const int fd = warmLaneEnd(svc);
        std::unique_lock<std::mutex> guard(lock);
        end = fd;
        changed.notify_all();
        changed.wait(guard, [&] { return dropped; });
    });
    struct stat before {};
    {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [&] { return end != -1; });
    }
    ASSERT_GE(end, 0);
    ASSERT_EQ(0, fstat(end, &before));
    svc.clear();  // the last proxy, here: the owner holds none
    struct stat after {};
    EXPECT_EQ(0, fstat(end, &after)) << "another thread closed the owner's end";
    EXPECT_EQ(before.st_ino, after.st_ino);
    pollfd p{end, POLLRDHUP, 0};
    EXPECT_EQ(1, poll(&p, 1, kLaneChangeMs)) << "the owner's lane did not end";
    {
        std::lock_guard<std::mutex> guard(lock);
        dropped = true;
        changed.notify_all();
    }
    owner.join();
}

// ---- what the driver keeps ----------------------------------------------

int openDescriptors(pid_t pid) {
    std::error_code ec;
    const std::filesystem::directory_iterator dir("/proc/" + std::to_string(pid) + "/fd", ec);
    return ec ? -1 : int(std::distance(std::filesystem::begin(dir), std::filesystem::end(dir)));
}

// Polls until process `pid` has at most `expected` descriptors open; the last count seen.
int awaitDescriptors(pid_t pid, int expected) {
    const Deadline deadline;
    int n = openDescriptors(pid);
    while (n > expected && !deadline.passed()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        n = openDescriptors(pid);
    }
    return n;
}

// One round of short-lived threads that look a service up, get an object
// from it over their lanes, send it back and let it go; the cycles that failed.
int lookUpCallAndSendBack(const char* name) {
    constexpr int kThreads = 8;
    constexpr int kCycles = 50;
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++) {
        threads.emplace_back([&] {
            for (int i = 0; i < kCycles; i++) {
                const sp<IBinder> svc = lookup(name);
                Parcel data, reply, back, none;
                if (svc == nullptr || svc->transact(TestService::NEW_OBJECT, data, &reply) != NO_ERROR) {
                    failed++;
                    continue;
                }
                const sp<IBinder> object = reply.readStrongBinder();
                back.writeStrongBinder(object);
                if (object == nullptr || svc->transact(TestService::NOTE_THREAD, back, &none) != NO_ERROR) failed++;
            }
        });
    }
    for (std::thread& t : threads) t.join();
    return failed;
}

// Such threads leave the driver as they found it, every cycle succeeding,
// once the service's pool (whose threads stay, as libbinder's do) has grown.
TEST_F(LaneTest, ShortLivedCallersLeaveTheDriverAsTheyFoundIt) {
    constexpr int kRounds = 8;
    const pid_t service = startBoundedService("lane.baseline", 4);
    ASSERT_GT(service, 0);
    children.push_back(service);
    ASSERT_NE(nullptr, lookup("lane.baseline"));
    EXPECT_EQ(0, lookUpCallAndSendBack("lane.baseline")) << "cycles that failed while the pool grew";
    ASSERT_EQ(0, awaitLaneThreads(service, 0));
    const int baseline = openDescriptors(world.driverPid());
    for (int round = 1; round <= kRounds; round++) {
        EXPECT_EQ(0, lookUpCallAndSendBack("lane.baseline")) << "cycles that failed in round " << round;
    }
    EXPECT_EQ(0, awaitLaneThreads(service, 0));
    EXPECT_LE(awaitDescriptors(world.driverPid(), baseline), baseline) << "binderd's descriptors";
}

// ---- large payloads in the lanes' areas ---------------------------------

// The mappings of lane areas in process `pid`.
int laneAreaMappings(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    int n = 0;
    for (std::string line; std::getline(maps, line);) {
        if (line.find("memfd:binder-lane") != std::string::npos) n++;
    }
    return n;
}

// What ECHO adds to its block: two numbers, two empty strings, the length and a word after.
constexpr size_t kEchoOverhead = 32;

// The data of an ECHO of `block`.
void writeEcho(Parcel* data, const std::vector<uint8_t>& block) {
    data->writeInt32(7);
    data->writeInt64(-8);
    data->writeString8(String8());
    data->writeString16(String16());
    data->writeInt32(static_cast<int32_t>(block.size()));
    data->write(block.data(), block.size());
    data->writeInt32(0x7e57);
}

// An ECHO of `size` bytes of `fill`; whether it all came back as sent.
bool echoesWhole(const sp<IBinder>& svc, size_t size, uint8_t fill) {
    const std::vector<uint8_t> block(size, fill);
    Parcel data, reply;
    writeEcho(&data, block);
    if (svc->transact(TestService::ECHO, data, &reply) != NO_ERROR) return false;
    const bool head = reply.readInt32() == 7 && reply.readInt64() == -8 && reply.readString8().size() == 0 &&
                      reply.readString16().size() == 0 && reply.readInt32() == static_cast<int32_t>(size);
    const void* back = reply.readInplace(size);
    return head && back != nullptr && memcmp(back, block.data(), size) == 0 && reply.readInt32() == 0x7e57 &&
           reply.dataAvail() == 0;
}

// From its threshold on a payload goes through the areas, both ways, and
// arrives whole, also after others of other sizes and with other bytes;
// smaller ones make no area. The areas go with the lane.
TEST_F(LaneTest, LargePayloadsCrossWholeThroughTheLanesAreas) {
    pid_t service;
    const sp<IBinder> svc = startService("lane.areas", &service);
    ASSERT_NE(nullptr, svc);
    const struct {
        size_t block;
        int areas;  // mappings of the lane's area each side has after it
    } calls[] = {
        {100, 0},
        {ipc::kLaneAreaThreshold - kEchoOverhead - 4, 0},
        {ipc::kLaneAreaThreshold - kEchoOverhead, 1},
        {ipc::kLaneAreaSize - kEchoOverhead, 1},
        {100, 1},
        {50001, 1},
        {ipc::kLaneAreaThreshold, 1},
    };
    std::thread([&] {
        ASSERT_TRUE(expectWarmLane(svc));
        for (size_t i = 0; i < std::size(calls); i++) {
            SCOPED_TRACE(calls[i].block);
            EXPECT_TRUE(echoesWhole(svc, calls[i].block, uint8_t(0x40 + i)));
            EXPECT_TRUE(whoServes(svc).onLane());
            EXPECT_EQ(calls[i].areas, laneAreaMappings(getpid())) << "here";
            EXPECT_EQ(calls[i].areas, laneAreaMappings(service)) << "in the service";
        }
    }).join();
    EXPECT_EQ(0, awaitLaneThreads(service, 0));
    EXPECT_EQ(0, laneAreaMappings(service)) << "the service keeps an ended lane's areas";
    EXPECT_EQ(0, laneAreaMappings(getpid())) << "the caller keeps an ended lane's areas";
}

// ADD's data (2 and 3), as hand-made areas hold it.
constexpr int32_t kAddArgs[] = {2, 3};

int sendHandMadeArea(int lane, size_t size, int seals) {
    return koral::test::sendHandMadeArea(lane, size, seals, kAddArgs, sizeof kAddArgs);
}

// A call whose `size` bytes of data lie in the area.
int sendCallInArea(int lane, uint32_t code, size_t size, uint64_t number = 1) {
    ipc::MsgHeader hdr = ipc::makeHeader(ipc::TRANSACTION, 0, ipc::FLAG_IN_AREA, code, number);
    hdr.dataSize = static_cast<uint32_t>(size);
    return ipc::sendHeader(lane, hdr);
}

constexpr int kSealed = F_SEAL_SHRINK | F_SEAL_GROW;

// A hand-made area, then an ADD call whose `callSize` bytes lie in it.
int sendAreaThenCall(int lane, size_t areaSize, int seals, size_t callSize) {
    return sendHandMadeArea(lane, areaSize, seals) != 0 ? -1 : sendCallInArea(lane, TestService::ADD, callSize);
}

// A caller that lies about its area breaks its own lane, and nothing of the
// service: no call of it is served, the service keeps no mapping nor
// descriptor of it, and it serves everyone else.
TEST_F(LaneTest, ALyingAreaBreaksOnlyItsOwnLane) {
    pid_t service;
    const sp<IBinder> svc = startService("lane.lyingarea", &service);
    ASSERT_NE(nullptr, svc);
    ASSERT_TRUE(expectWarmLane(svc));
    const int descriptors = openDescriptors(service);
    int pipeEnds[2];
    ASSERT_EQ(0, pipe2(pipeEnds, O_CLOEXEC));
    const struct {
        const char* name;
        std::function<int(int)> send;  // 0 once sent
        bool answered;
    } cases[] = {
        {"a sound area", [](int l) { return sendAreaThenCall(l, ipc::kLaneAreaSize, kSealed, 8); }, true},
        {"data in an area never sent", [](int l) { return sendCallInArea(l, TestService::ADD, 8); }, false},
        {"an area that can shrink", [](int l) { return sendAreaThenCall(l, ipc::kLaneAreaSize, F_SEAL_GROW, 8); },
         false},
        {"an area too small", [](int l) { return sendAreaThenCall(l, ipc::kLaneAreaSize / 2, kSealed, 8); }, false},
        {"data beyond the area",
         [](int l) { return sendAreaThenCall(l, ipc::kLaneAreaSize, kSealed, ipc::kLaneAreaSize + 4); }, false},
        {"a pipe for an area",
         [&](int l) { return sendArea(l, pipeEnds[0]) != 0 ? -1 : sendCallInArea(l, TestService::ADD, 8); }, false},
        {"an area without its descriptor",
         [](int l) { return sendArea(l, -1) != 0 ? -1 : sendLaneCall(l, TestService::ADD, 1); }, false},
        {"a second area",
         [](int l) {
             return sendHandMadeArea(l, ipc::kLaneAreaSize, kSealed) != 0
                        ? -1
                        : sendAreaThenCall(l, ipc::kLaneAreaSize, kSealed, 8);
         },
         false},
        {"data in the area and in the message",
         [](int l) {
             ipc::MsgHeader hdr = ipc::makeHeader(ipc::TRANSACTION, 0, ipc::FLAG_IN_AREA, TestService::ADD, 1);
             hdr.dataSize = 8;
             return sendHandMadeArea(l, ipc::kLaneAreaSize, kSealed) != 0 ? -1
                                                                          : ipc::sendMessage(l, hdr, kAddArgs, nullptr);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::thread([&] {
            const int lane = warmLaneEnd(svc);
            ASSERT_GE(lane, 0);
            // The lane may end before the whole lie has gone out.
            const int sent = c.send(lane);
            if (c.answered) {
                ASSERT_EQ(0, sent);
            }
            Parcel sum;
            const LaneAnswer a = laneAnswer(lane, &sum);
            EXPECT_FALSE(a.timedOut) << "the lane neither answered nor ended";
            EXPECT_EQ(c.answered ? uint32_t(ipc::REPLY_DELIVERED) : 0u, a.type);
            if (c.answered) {
                EXPECT_EQ(5, sum.readInt32());
            }
        }).join();
        EXPECT_EQ(1, awaitLaneThreads(service, 1)) << "only this thread's lane is left";
        EXPECT_EQ(0, laneAreaMappings(service));
        EXPECT_LE(awaitDescriptors(service, descriptors), descriptors) << "the service's descriptors";
        ASSERT_TRUE(addsUp(svc));
    }
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}

// The area a service makes to answer in is sealed: the caller it reaches
// can neither shrink it nor grow it, nor take the seal off.
TEST_F(LaneTest, ALanesAreaCannotBeResized) {
    const sp<IBinder> svc = startService("lane.ownarea");
    ASSERT_NE(nullptr, svc);
    std::thread([&] {
        const int lane = warmLaneEnd(svc);
        ASSERT_GE(lane, 0);
        Parcel data;
        writeEcho(&data, std::vector<uint8_t>(ipc::kLaneAreaThreshold, 0xA5));
        ipc::MsgHeader hdr = ipc::makeHeader(ipc::TRANSACTION, 0, 0, TestService::ECHO, 1);
        hdr.dataSize = static_cast<uint32_t>(data.dataSize());
        ASSERT_EQ(0, ipc::sendMessage(lane, hdr, data.data(), nullptr));
        std::vector<uint8_t> in(ipc::kMaxMessage);
        ipc::Message msg;
        ASSERT_EQ(ssize_t(sizeof(ipc::MsgHeader)), ipc::receiveMessage(lane, in.data(), in.size()));
        ASSERT_TRUE(ipc::parseMessage(in.data(), sizeof(ipc::MsgHeader), &msg));
        ASSERT_EQ(uint32_t(ipc::LANE_AREA), msg.hdr.type);
        int area = -1;
        ASSERT_EQ(ssize_t(sizeof(ipc::MsgHeader)), ipc::receiveMessage(lane, in.data(), in.size(), 0, &area));
        ASSERT_GE(area, 0);
        ASSERT_EQ(ssize_t(sizeof(ipc::MsgHeader)), ipc::receiveMessage(lane, in.data(), in.size()));
        memcpy(&msg.hdr, in.data(), sizeof msg.hdr);
        EXPECT_EQ(uint32_t(ipc::REPLY_DELIVERED), msg.hdr.type);
        EXPECT_NE(0u, msg.hdr.flags & ipc::FLAG_IN_AREA);
        EXPECT_EQ(data.dataSize(), msg.hdr.dataSize);

        EXPECT_NE(0, ftruncate(area, 0));
        EXPECT_NE(0, ftruncate(area, off_t(ipc::kLaneAreaSize) * 2));
        EXPECT_NE(0, fcntl(area, F_ADD_SEALS, F_SEAL_WRITE)) << "seals added after the maker's";
        void* view = mmap(nullptr, ipc::kLaneAreaSize, PROT_READ, MAP_SHARED, area, 0);
        ASSERT_NE(MAP_FAILED, view);
        Parcel reply;
        reply.ipcSetData(static_cast<const uint8_t*>(view), msg.hdr.dataSize, {}, {});
        EXPECT_EQ(0, memcmp(reply.data(), data.data(), data.dataSize())) << "the answer lies in the area";
        munmap(view, ipc::kLaneAreaSize);
        close(area);
    }).join();
}

// Whatever a caller writes into its area while its call is served stays
// inside it: a scan for a terminator its bytes no longer hold ends where the
// area ends, in a page of the service's own, and the service lives on.
TEST_F(LaneTest, WhatACallerWritesMeanwhileStaysInsideItsArea) {
    const sp<IBinder> svc = startService("lane.rewrite");
    ASSERT_NE(nullptr, svc);
    std::thread([&] {
        const int lane = warmLaneEnd(svc);
        ASSERT_GE(lane, 0);
        const int fd = handMadeArea(ipc::kLaneAreaSize, kSealed, kAddArgs, sizeof kAddArgs);
        ASSERT_GE(fd, 0);
        void* mapped = mmap(nullptr, ipc::kLaneAreaSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        ASSERT_NE(MAP_FAILED, mapped);
        auto* area = static_cast<char*>(mapped);
        memcpy(area, "abc", 4);
        ASSERT_EQ(0, sendArea(lane, fd));
        close(fd);
        ASSERT_EQ(0, sendCallInArea(lane, TestService::PARKED_CSTRING, ipc::kLaneAreaSize));
        ASSERT_EQ('!', latch.wait()) << "the call is inside the service";
        memset(area, 'A', ipc::kLaneAreaSize);
        std::thread([&] {
            Parcel none, reply;
            EXPECT_EQ(NO_ERROR, svc->transact(TestService::UNPARK, none, &reply));
        }).join();
        Parcel reply;
        const LaneAnswer a = laneAnswer(lane, &reply);
        ASSERT_EQ(uint32_t(ipc::REPLY_DELIVERED), a.type);
        EXPECT_EQ(int64_t(ipc::kLaneAreaSize), reply.readInt64());
        munmap(mapped, ipc::kLaneAreaSize);
    }).join();
    EXPECT_TRUE(whoServes(svc).err == NO_ERROR) << "the service lives";
}

// Whether a mapping marked MADV_DONTFORK stays out of a forked child here
// (qemu-user takes the advice and ignores it).
bool forkLeavesOutWhatItIsTold() {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    void* probe = mmap(nullptr, page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED) return false;
    const bool advised = madvise(probe, page, MADV_DONTFORK) == 0;
    char start[32];
    snprintf(start, sizeof start, "%lx-", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(probe)));
    const pid_t child = forkChild([&] {
        std::ifstream maps("/proc/self/maps");
        for (std::string line; std::getline(maps, line);) {
            if (line.compare(0, strlen(start), start) == 0) return 1;
        }
        return 0;
    });
    const bool leftOut = advised && child > 0 && waitChild(child) == 0;
    munmap(probe, page);
    return leftOut;
}

// A forked child gets no view of its parent's lane areas.
TEST_F(LaneTest, AForkedChildInheritsNoLaneArea) {
    if (!forkLeavesOutWhatItIsTold()) GTEST_SKIP() << "fork here copies mappings marked MADV_DONTFORK";
    const sp<IBinder> svc = startService("lane.forkarea");
    ASSERT_NE(nullptr, svc);
    std::thread([&] {
        ASSERT_TRUE(expectWarmLane(svc));
        ASSERT_TRUE(echoesWhole(svc, ipc::kLaneAreaThreshold, 0x11));
        ASSERT_EQ(1, laneAreaMappings(getpid()));
        const pid_t child = forkChild([] { return laneAreaMappings(getpid()); });
        ASSERT_GT(child, 0);
        EXPECT_EQ(0, waitChild(child)) << "mappings of lane areas in the child";
    }).join();
}

}  // namespace
