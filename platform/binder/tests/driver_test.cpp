// The driver's model on its own, fed messages through a fake transport:
// routing, reference counts, faults and clean-up.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <set>

#include <binder/Parcel.h>
#include <gtest/gtest.h>
#include <utils/Errors.h>

#include "Driver.h"

using namespace android;
using namespace android::ipc;

namespace {

struct Sent {
    MsgHeader hdr;
    std::vector<uint8_t> data;
};

class FakeTransport : public binderd::Transport {
public:
    void send(int conn, const MsgHeader& hdr, const void* data, const uint32_t*) override {
        const auto* d = static_cast<const uint8_t*>(data);
        sent[conn].push_back(Sent{hdr, std::vector<uint8_t>(d, d + hdr.dataSize)});
    }
    // The descriptor goes; what it came with stays to be looked at.
    void sendFd(int conn, const MsgHeader& hdr, int fd) override {
        ::close(fd);
        send(conn, hdr, nullptr, nullptr);
    }
    void close(int conn) override { closed.insert(conn); }

    std::map<int, std::vector<Sent>> sent;
    std::set<int> closed;
};

std::vector<uint8_t> message(MsgHeader h, const std::vector<uint8_t>& data = {},
                             const std::vector<uint32_t>& offsets = {}) {
    h.dataSize = static_cast<uint32_t>(data.size());
    h.objectCount = static_cast<uint32_t>(offsets.size());
    std::vector<uint8_t> m(sizeof h + payloadSize(h.dataSize, h.objectCount), 0);
    memcpy(m.data(), &h, sizeof h);
    if (!data.empty()) memcpy(m.data() + sizeof h, data.data(), data.size());
    if (!offsets.empty()) memcpy(m.data() + sizeof h + pad4(data.size()), offsets.data(), offsets.size() * 4);
    return m;
}

std::vector<uint8_t> binderObject(uint64_t ptr) {
    flat_binder_object obj{};
    obj.type = BINDER_TYPE_BINDER;
    obj.binder = ptr;
    obj.cookie = ptr;
    std::vector<uint8_t> d(sizeof obj);
    memcpy(d.data(), &obj, sizeof obj);
    return d;
}

std::vector<uint8_t> handleObject(uint32_t handle) {
    flat_binder_object obj{};
    obj.type = BINDER_TYPE_HANDLE;
    obj.handle = handle;
    std::vector<uint8_t> d(sizeof obj);
    memcpy(d.data(), &obj, sizeof obj);
    return d;
}

class DriverTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ("", driver.brokenInvariant()); }

    // A process with its control connection (id = pid * 10) and one thread (pid * 10 + 1).
    void process(pid_t pid, bool looper = true) {
        driver.onConnect(pid * 10, pid, 1000);
        send(pid * 10, HELLO_PROCESS, kProtocolVersion);
        driver.onConnect(pid * 10 + 1, pid, 1000);
        send(pid * 10 + 1, HELLO_THREAD, kProtocolVersion, 0, {}, {}, last(pid * 10).hdr.id);
        if (looper) send(pid * 10 + 1, ENTER_LOOPER, 0, LOOPER_MAIN);
    }
    void send(int conn, uint32_t type, uint64_t target, uint32_t flags = 0, const std::vector<uint8_t>& data = {},
              const std::vector<uint32_t>& offsets = {}, uint64_t id = 0, int32_t status = 0, uint32_t code = 0) {
        const std::vector<uint8_t> m = message(makeHeader(type, target, flags, code, id, status), data, offsets);
        driver.onMessage(conn, m.data(), m.size(), false);
    }
    const Sent& last(int conn) {
        static const Sent none{};
        auto& v = transport.sent[conn];
        return v.empty() ? none : v.back();
    }
    // The servicemanager-like context process 1 registers object 0x100.
    void context() {
        process(1);
        send(10, SET_CONTEXT_MGR, 0x100);
        ASSERT_EQ(0, last(10).hdr.status);
    }
    // Process 2 hands its object `ptr` to the context manager, whose thread now serves the
    // call; returns the call as delivered and the handle the context manager got.
    std::pair<Sent, uint32_t> handOver(uint64_t ptr) {
        send(21, TRANSACTION, 0, FLAG_NEED_ACK, binderObject(ptr), {0});
        EXPECT_EQ(TRANSACTION_COMPLETE, last(21).hdr.type);
        const Sent in = last(11);
        EXPECT_EQ(INCOMING, in.hdr.type);
        flat_binder_object obj{};
        if (in.data.size() >= sizeof obj) memcpy(&obj, in.data.data(), sizeof obj);
        EXPECT_EQ(uint32_t(BINDER_TYPE_HANDLE), obj.type);
        return {in, obj.handle};
    }
    void disconnectAll() {
        for (int conn : {10, 11, 20, 21, 30, 31}) driver.onDisconnect(conn);
    }

    // What the driver has logged so far.
    std::string logged() {
        fflush(log.file);
        return log.text != nullptr ? std::string(log.text, log.size) : std::string();
    }

    struct Log {
        Log() : file(open_memstream(&text, &size)) {}
        ~Log() {
            fclose(file);
            free(text);
        }
        char* text = nullptr;
        size_t size = 0;
        FILE* file;
    };
    Log log;
    FakeTransport transport;
    binderd::Driver driver{transport, binderd::randomToken, log.file};
};

TEST_F(DriverTest, GarbageClosesOnlyTheConnectionThatSentIt) {
    context();
    driver.onConnect(99, 9, 1000);
    const uint8_t garbage[] = {1, 2, 3};
    driver.onMessage(99, garbage, sizeof garbage, false);
    EXPECT_TRUE(transport.closed.count(99));
    EXPECT_FALSE(transport.closed.count(10));
    driver.onDisconnect(99);
    EXPECT_EQ(1u, driver.processCount());
}

TEST_F(DriverTest, ProtocolErrorsCloseTheConnection) {
    const struct {
        const char* name;
        uint32_t type;
        uint64_t target;
    } cases[] = {{"thread before process", HELLO_THREAD, kProtocolVersion},
                 {"wrong version", HELLO_PROCESS, 99},
                 {"no greeting", TRANSACTION, 0}};
    int conn = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        conn++;
        driver.onConnect(conn, 50 + conn, 1000);
        send(conn, c.type, c.target);
        EXPECT_TRUE(transport.closed.count(conn));
        driver.onDisconnect(conn);
    }
    EXPECT_EQ(0u, driver.processCount());
}

// A thread joins the process whose token it greets with, and only from that
// process's pid: a connection left by a dead process joins nothing.
TEST_F(DriverTest, ThreadJoinsOnlyWithItsProcesssTokenAndPid) {
    process(2);
    const uint64_t token = last(20).hdr.id;
    ASSERT_NE(0u, token);
    const struct {
        const char* name;
        pid_t pid;
        uint64_t token;
        bool joins;
    } cases[] = {
        {"its token", 2, token, true},
        {"no token", 2, 0, false},
        {"another token", 2, token + 1, false},
        {"its token from another pid", 3, token, false},
    };
    int conn = 200;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        conn++;
        driver.onConnect(conn, c.pid, 1000);
        send(conn, HELLO_THREAD, kProtocolVersion, 0, {}, {}, c.token);
        EXPECT_EQ(!c.joins, transport.closed.count(conn) == 1);
        EXPECT_EQ(c.joins, last(conn).hdr.type == ACK);
        driver.onDisconnect(conn);
    }
    // Each process gets a token of its own.
    process(4);
    EXPECT_NE(token, last(40).hdr.id);
}

// Once binderd names its context manager, only that process may claim it,
// and only on a connection accepted after it was started.
TEST_F(DriverTest, OnlyTheNamedProcessMayBecomeTheContextManager) {
    const struct {
        const char* name;
        pid_t allowed;
        pid_t claimant;
        int conn;
        status_t status;
    } cases[] = {
        {"the named process", 5, 5, 110, NO_ERROR},
        {"another process", 5, 6, 120, PERMISSION_DENIED},
        {"the named pid on an older connection", 5, 5, 90, PERMISSION_DENIED},
        {"no one named", 0, 5, 130, PERMISSION_DENIED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        driver.allowContextManager(c.allowed, 100);
        driver.onConnect(c.conn, c.claimant, 1000);
        send(c.conn, HELLO_PROCESS, kProtocolVersion);
        send(c.conn, SET_CONTEXT_MGR, 0x100);
        EXPECT_EQ(c.status, last(c.conn).hdr.status);
        driver.onDisconnect(c.conn);
    }
    EXPECT_EQ(0u, driver.processCount());
}

size_t linesWith(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
}

// A process that repeats a refused request on and on does not fill the log:
// each refusal of a pid is said once, then counted at each power of ten, and
// the rest of the count once the pid has gone.
TEST_F(DriverTest, ARepeatedRefusalIsSaidOnceThenCounted) {
    driver.allowContextManager(0, 0);
    for (pid_t pid : {5, 6}) {
        driver.onConnect(pid * 10, pid, 1000);
        send(pid * 10, HELLO_PROCESS, kProtocolVersion);
    }
    for (int i = 0; i < 1005; i++) send(50, SET_CONTEXT_MGR, 0x100);
    send(60, SET_CONTEXT_MGR, 0x100);
    EXPECT_EQ(PERMISSION_DENIED, last(50).hdr.status) << "each refused all the same";
    const std::string what = "may not be the context manager";
    EXPECT_EQ(4u, linesWith(logged(), "pid 5 " + what));
    EXPECT_EQ(1u, linesWith(logged(), "pid 5 " + what + " (1000 times)"));
    EXPECT_EQ(1u, linesWith(logged(), "pid 6 " + what)) << "another pid's refusal is its own";
    driver.onDisconnect(50);
    EXPECT_EQ(1u, linesWith(logged(), "pid 5 " + what + " (1005 times)"));
    driver.onDisconnect(60);
    EXPECT_EQ(1u, linesWith(logged(), "pid 6 " + what)) << "nothing more to say of it";
}

// The context manager's one thread serves process 2; process 3's call, with
// an object of its own, waits in the queue when process 3's thread goes.
TEST_F(DriverTest, UndeliveredCallOfAGoneCallerIsNotServed) {
    context();
    process(2, false);
    process(3, false);
    send(21, TRANSACTION, 0);
    const uint64_t served = last(11).hdr.id;
    ASSERT_EQ(INCOMING, last(11).hdr.type);
    send(31, TRANSACTION, 0, FLAG_NEED_ACK, binderObject(0x300), {0});
    ASSERT_EQ(TRANSACTION_COMPLETE, last(31).hdr.type);
    const size_t nodes = driver.nodeCount();
    driver.onDisconnect(31);

    send(11, REPLY, 0, 0, {}, {}, served);
    EXPECT_EQ(REPLY_DELIVERED, last(21).hdr.type);
    EXPECT_EQ(served, last(11).hdr.id) << "the gone caller's call must not be delivered";
    EXPECT_EQ(0u, driver.transactionCount());
    EXPECT_EQ(nodes - 1, driver.nodeCount()) << "the object it brought is given back";
    disconnectAll();
}

// An object-free payload goes on from the message it came in; one that must
// wait for a thread outlives that message, and a reply comes back unchanged.
TEST_F(DriverTest, PlainPayloadsArriveIntactWhetherDeliveredAtOnceOrAfterAWait) {
    context();
    process(2, false);
    process(3, false);
    for (size_t size : {size_t(0), size_t(5), size_t(1024), size_t(120 * 1024)}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> first(size), second(size), answer(size);
        for (size_t i = 0; i < size; i++) {
            first[i] = uint8_t(i);
            second[i] = uint8_t(i * 7 + 1);
            answer[i] = uint8_t(i * 13 + 5);
        }
        send(21, TRANSACTION, 0, 0, first);
        ASSERT_EQ(INCOMING, last(11).hdr.type);
        EXPECT_EQ(first, last(11).data);
        const uint64_t served = last(11).hdr.id;
        send(31, TRANSACTION, 0, 0, second);  // the only thread is busy: this one waits
        ASSERT_EQ(served, last(11).hdr.id);

        send(11, REPLY, 0, 0, answer, {}, served);
        ASSERT_EQ(REPLY_DELIVERED, last(21).hdr.type);
        EXPECT_EQ(answer, last(21).data);
        ASSERT_EQ(INCOMING, last(11).hdr.type);
        EXPECT_EQ(second, last(11).data) << "the call that waited kept its own data";
        send(11, REPLY, 0, 0, {}, {}, last(11).hdr.id);
        EXPECT_EQ(REPLY_DELIVERED, last(31).hdr.type);
    }
    EXPECT_EQ(0u, driver.transactionCount());
    disconnectAll();
}

// The identity a call carries is the one the sender's connection was accepted
// with; whatever the message says about its sender is overwritten.
TEST_F(DriverTest, CallerIdentityComesFromTheConnectionNotTheMessage) {
    context();
    process(2, false);
    for (uint32_t flags : {0u, FLAG_ONEWAY | FLAG_NEED_ACK}) {
        SCOPED_TRACE(flags);
        MsgHeader h = makeHeader(TRANSACTION, 0, flags);
        h.senderPid = 1;
        h.senderUid = 0;
        const std::vector<uint8_t> m = message(h);
        driver.onMessage(21, m.data(), m.size(), false);
        ASSERT_EQ(INCOMING, last(11).hdr.type);
        EXPECT_EQ(2, last(11).hdr.senderPid);
        EXPECT_EQ(1000u, last(11).hdr.senderUid);
        if (flags & FLAG_ONEWAY) {
            send(11, DONE, 0);
        } else {
            send(11, REPLY, 0, 0, {}, {}, last(11).hdr.id);
        }
    }
    EXPECT_EQ(0u, driver.transactionCount());
    disconnectAll();
}

TEST_F(DriverTest, SecondCallWhileWaitingForAReplyIsAProtocolError) {
    context();
    process(2, false);
    send(21, TRANSACTION, 0);
    send(21, TRANSACTION, 0);
    EXPECT_TRUE(transport.closed.count(21));
    disconnectAll();
}

TEST_F(DriverTest, OnePidGreetsAsAFewProcessesAtMost) {
    constexpr int kMax = 8;
    for (int conn = 300; conn <= 300 + kMax; conn++) {
        driver.onConnect(conn, 7, 1000);
        send(conn, HELLO_PROCESS, kProtocolVersion);
        EXPECT_EQ(conn == 300 + kMax, transport.closed.count(conn) == 1) << conn;
    }
    driver.onDisconnect(300 + kMax);
    driver.onDisconnect(300);
    driver.onConnect(400, 7, 1000);
    send(400, HELLO_PROCESS, kProtocolVersion);
    EXPECT_EQ(ACK, last(400).hdr.type) << "a process that went makes room";
    for (int conn = 301; conn < 300 + kMax; conn++) driver.onDisconnect(conn);
    driver.onDisconnect(400);
    EXPECT_EQ(0u, driver.processCount());
}

TEST_F(DriverTest, UnknownHandleAndOversizedCallAreRefusedWithAnErrorReply) {
    context();
    process(2, false);
    send(21, TRANSACTION, 7);
    EXPECT_EQ(FAILED_REPLY, last(21).hdr.type);
    EXPECT_EQ(FAILED_TRANSACTION, last(21).hdr.status);

    // An object naming a handle the sender does not hold.
    send(21, TRANSACTION, 0, 0, handleObject(5), {0});
    EXPECT_EQ(FAILED_REPLY, last(21).hdr.type);

    MsgHeader h{};
    h.type = TRANSACTION;
    h.dataSize = kMaxPayload + 1;
    std::vector<uint8_t> head(sizeof h);
    memcpy(head.data(), &h, sizeof h);
    driver.onMessage(21, head.data(), head.size(), true);
    EXPECT_EQ(FAILED_REPLY, last(21).hdr.type);
    EXPECT_FALSE(transport.closed.count(21));
    EXPECT_EQ(0u, driver.transactionCount());
}

TEST_F(DriverTest, CallerGetsDeadReplyWhenTheServingProcessDies) {
    context();
    process(2, false);
    send(21, TRANSACTION, 0, 0, {1, 0, 0, 0});
    ASSERT_EQ(INCOMING, last(11).hdr.type);
    EXPECT_EQ(1u, driver.transactionCount());
    driver.onDisconnect(11);
    driver.onDisconnect(10);
    EXPECT_EQ(DEAD_REPLY, last(21).hdr.type);
    EXPECT_EQ(0u, driver.transactionCount());
    // The context manager has gone: a new call is answered at once.
    send(21, TRANSACTION, 0);
    EXPECT_EQ(DEAD_REPLY, last(21).hdr.type);
}

TEST_F(DriverTest, NodeLivesWhileHeldAndIsReleasedToItsOwner) {
    context();
    process(2);
    const auto [in, handle] = handOver(0x200);
    send(11, REPLY, 0, 0, {}, {}, in.hdr.id);
    EXPECT_EQ(REPLY_DELIVERED, last(21).hdr.type);
    EXPECT_EQ(2u, driver.nodeCount());  // the context object and 0x200

    // The holder gives its only reference back: the owner is told.
    send(10, DEC_HANDLE, handle);
    EXPECT_EQ(1u, driver.nodeCount());
    EXPECT_EQ(RELEASE_NODE, last(21).hdr.type);
    EXPECT_EQ(0x200u, last(21).hdr.target);
    send(21, DONE, 0);
    disconnectAll();
    EXPECT_EQ(0u, driver.processCount());
    EXPECT_EQ(0u, driver.nodeCount());
}

TEST_F(DriverTest, ObjectGoingBackToItsOwnerBecomesItsLocalAddress) {
    context();
    process(2);
    const auto [in, handle] = handOver(0x200);
    // The context manager replies with the handle it was given.
    send(11, REPLY, 0, FLAG_NEED_ACK, handleObject(handle), {0}, in.hdr.id);
    const Sent& reply = last(21);
    ASSERT_EQ(REPLY_DELIVERED, reply.hdr.type);
    flat_binder_object obj;
    memcpy(&obj, reply.data.data(), sizeof obj);
    EXPECT_EQ(uint32_t(BINDER_TYPE_BINDER), obj.type);
    EXPECT_EQ(0x200u, obj.binder);
}

TEST_F(DriverTest, DeathNoticeGoesToEveryHolderThatAskedForIt) {
    context();
    process(2);
    process(3);
    const auto [in, handle] = handOver(0x200);
    send(10, REQUEST_DEATH, handle);
    send(30, REQUEST_DEATH, 0);
    send(11, REPLY, 0, 0, {}, {}, in.hdr.id);

    driver.onDisconnect(21);
    driver.onDisconnect(20);
    EXPECT_EQ(DEAD_BINDER, last(11).hdr.type);
    EXPECT_EQ(handle, last(11).hdr.target);
    send(11, DONE, 0);
    driver.onDisconnect(11);
    driver.onDisconnect(10);
    EXPECT_EQ(DEAD_BINDER, last(31).hdr.type);
    EXPECT_EQ(0u, last(31).hdr.target);
    send(31, DONE, 0);
    disconnectAll();
    EXPECT_EQ(0u, driver.nodeCount());
    EXPECT_EQ(0u, driver.transactionCount());
}

TEST_F(DriverTest, OneWayCallsToANodeRunOneAtATimeInOrder) {
    context();
    process(2, false);
    for (uint8_t i = 0; i < 3; i++) send(21, TRANSACTION, 0, FLAG_ONEWAY | FLAG_NEED_ACK, {i, 0, 0, 0});
    ASSERT_EQ(INCOMING, last(11).hdr.type);
    EXPECT_EQ(0, last(11).data[0]);
    const size_t before = transport.sent[11].size();
    send(11, DONE, 0);
    EXPECT_EQ(before + 1, transport.sent[11].size());
    EXPECT_EQ(1, last(11).data[0]);
    send(11, DONE, 0);
    EXPECT_EQ(2, last(11).data[0]);
    send(11, DONE, 0);
    EXPECT_EQ(0u, driver.transactionCount());
}

TEST_F(DriverTest, AskForAPoolThreadWhenTheLastIdleOneGetsBusy) {
    context();
    process(2, false);
    send(21, TRANSACTION, 0);
    const auto& toServer = transport.sent[11];
    ASSERT_GE(toServer.size(), 2u);
    EXPECT_EQ(SPAWN_LOOPER, toServer[toServer.size() - 2].hdr.type);
    EXPECT_EQ(INCOMING, toServer.back().hdr.type);
}

// Only an idle pool thread the driver asked for may leave the pool, and not
// the last idle one (new work asks for a thread through an idle one); one
// that leaves is counted out, so the pool asks for a thread again.
TEST_F(DriverTest, OnlyAnIdleSpawnedPoolThreadLeavesThePool) {
    enum Busy { NONE, LEAVING, MAIN };
    const struct {
        const char* name;
        int leaving;  // the connection that offers to end
        Busy busy;    // which thread holds a call meanwhile
        bool leaves;
    } cases[] = {
        {"idle spawned thread", 12, NONE, true},
        {"busy spawned thread", 12, LEAVING, false},
        {"last idle thread", 12, MAIN, false},
        {"main looper", 11, NONE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        transport.sent.clear();
        context();
        process(2, false);
        process(3, false);
        send(10, SET_MAX_THREADS, 1);
        driver.onConnect(12, 1, 1000);
        send(12, HELLO_THREAD, kProtocolVersion, 0, {}, {}, transport.sent[10].front().hdr.id);
        send(12, ENTER_LOOPER, 0);
        if (c.busy != NONE) {
            send(21, TRANSACTION, 0);  // the thread that entered last takes it
            ASSERT_EQ(INCOMING, last(12).hdr.type);
        }
        if (c.busy == MAIN) {
            send(31, TRANSACTION, 0);
            ASSERT_EQ(INCOMING, last(11).hdr.type);
            send(12, REPLY, 0, 0, {}, {}, last(12).hdr.id);
        }
        send(c.leaving, EXIT_LOOPER, 0);
        EXPECT_EQ(c.leaves, last(c.leaving).hdr.type == LOOPER_EXITED);
        if (c.busy == LEAVING) send(12, REPLY, 0, 0, {}, {}, last(12).hdr.id);
        if (c.leaves) {
            send(21, TRANSACTION, 0);
            EXPECT_EQ(INCOMING, last(11).hdr.type) << "no work for a thread that left";
            const auto& toMain = transport.sent[11];
            ASSERT_GE(toMain.size(), 2u);
            EXPECT_EQ(SPAWN_LOOPER, toMain[toMain.size() - 2].hdr.type) << "the thread that left is counted out";
        }
        driver.onDisconnect(12);
        disconnectAll();
    }
}

TEST_F(DriverTest, ReplyToNothingIsAProtocolError) {
    context();
    send(11, REPLY, 0, 0, {}, {}, 1234);
    EXPECT_TRUE(transport.closed.count(11));
}

}  // namespace

// Lanes: process 1 (the context manager) holds process 2's object 0x200, and
// its thread (11) is free to call it; process 2's pool thread is 21.
class DriverLaneTest : public DriverTest {
protected:
    void SetUp() override {
        context();
        process(2);
        process(3);
        const auto [in, h] = handOver(0x200);
        handle = h;
        send(11, REPLY, 0, 0, {}, {}, in.hdr.id);
    }
    // A synchronous call from `conn`, served and answered by 21.
    void call(int conn, uint32_t target, const std::vector<uint8_t>& data = {},
              const std::vector<uint32_t>& offsets = {}) {
        send(conn, TRANSACTION, target, offsets.empty() ? 0 : FLAG_NEED_ACK, data, offsets);
        ASSERT_EQ(INCOMING, last(21).hdr.type);
        send(21, REPLY, 0, 0, {}, {}, last(21).hdr.id);
    }
    size_t count(int conn, uint32_t type) {
        size_t n = 0;
        for (const Sent& s : transport.sent[conn]) n += s.hdr.type == type;
        return n;
    }
    // The second plain call opens a lane, which 21 takes; returns its id.
    uint64_t openLane() {
        call(11, handle);
        call(11, handle);
        const Sent open = last(21);
        EXPECT_EQ(LANE_OPEN, open.hdr.type);
        send(21, LANE_STARTED, 0, 0, {}, {}, open.hdr.id, 0);
        EXPECT_EQ(LANE, last(11).hdr.type);
        return open.hdr.id;
    }
    // Another thread of process 2, as a lane's serving thread has when it calls out.
    void laneThread(int conn) { thread(conn, 2); }
    void thread(int conn, pid_t pid) {
        driver.onConnect(conn, pid, 1000);
        send(conn, HELLO_THREAD, kProtocolVersion, 0, {}, {}, transport.sent[pid * 10].front().hdr.id);
    }

    uint32_t handle = 0;
};

// A thread that calls once, and may never again, starts no thread in the server.
TEST_F(DriverLaneTest, SecondPlainCallOpensALaneForTheCallerAsItsConnectionShowsIt) {
    call(11, handle);
    EXPECT_EQ(0u, count(21, LANE_OPEN)) << "after the first call";
    call(11, handle);
    const Sent open = last(21);
    ASSERT_EQ(LANE_OPEN, open.hdr.type);
    EXPECT_EQ(0x200u, open.hdr.target);
    EXPECT_EQ(1, open.hdr.senderPid);
    EXPECT_EQ(1000u, open.hdr.senderUid);
    EXPECT_EQ(0u, count(11, LANE));  // not before the server has a thread on it

    send(21, LANE_STARTED, 0, 0, {}, {}, open.hdr.id, 0);
    EXPECT_EQ(LANE, last(11).hdr.type);
    EXPECT_EQ(handle, last(11).hdr.target);
    EXPECT_EQ(open.hdr.id, last(11).hdr.id);
    call(11, handle);
    EXPECT_EQ(1u, count(21, LANE_OPEN));
    EXPECT_EQ(1u, driver.laneCount());
}

// Calls that need the driver open no lane.
TEST_F(DriverLaneTest, CallsThatNeedTheDriverOpenNoLane) {
    const struct {
        const char* name;
        std::function<void()> call;
    } cases[] = {
        {"one-way", [&] {
             send(11, TRANSACTION, handle, FLAG_ONEWAY | FLAG_NEED_ACK);
             send(21, DONE, 0);
         }},
        {"with an object", [&] { call(11, handle, binderObject(0x300), {0}); }},
        {"to the context manager", [&] {
             send(21, TRANSACTION, 0);
             send(11, REPLY, 0, 0, {}, {}, last(11).hdr.id);
         }},
        {"while serving a call", [&] {
             send(31, TRANSACTION, 0);
             const uint64_t serving = last(11).hdr.id;
             send(11, TRANSACTION, handle);
             send(21, REPLY, 0, 0, {}, {}, last(21).hdr.id);
             send(11, REPLY, 0, 0, {}, {}, serving);
         }},
        {"while serving a one-way call", [&] {
             send(31, TRANSACTION, 0, FLAG_ONEWAY | FLAG_NEED_ACK);
             send(11, TRANSACTION, handle);
             send(21, REPLY, 0, 0, {}, {}, last(21).hdr.id);
             send(11, DONE, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.call();
        EXPECT_EQ(0u, count(21, LANE_OPEN) + count(11, LANE_OPEN));
    }
    EXPECT_EQ(0u, driver.laneCount());
}

TEST_F(DriverLaneTest, RefusedLaneIsNotAskedForAgain) {
    call(11, handle);
    call(11, handle);
    send(21, LANE_STARTED, 0, 0, {}, {}, last(21).hdr.id, NO_MEMORY);
    EXPECT_EQ(0u, count(11, LANE));
    EXPECT_EQ(0u, driver.laneCount());
    call(11, handle);
    EXPECT_EQ(1u, count(21, LANE_OPEN));
}

// A process serves at most as many lanes as its pool may have threads.
TEST_F(DriverLaneTest, PoolMaximumBoundsTheLanesAProcessServes) {
    thread(12, 1);
    send(20, SET_MAX_THREADS, 1);
    const uint64_t lane = openLane();
    call(12, handle);
    call(12, handle);
    EXPECT_EQ(1u, count(21, LANE_OPEN));
    EXPECT_EQ(0u, count(12, LANE));
    // The server is asked to make room by ending the lane it used least recently.
    const Sent reclaim = last(21);
    ASSERT_EQ(RECLAIM_LANE, reclaim.hdr.type);
    send(21, LANE_RECLAIMED, 0, 0, {}, {}, reclaim.hdr.id);
    send(20, LANE_CLOSED, lane);
    call(12, handle);
    EXPECT_EQ(LANE_OPEN, last(21).hdr.type) << "the next caller's lane, in the room made";
}

// Each request has its own answer: one that answers something else closes its
// sender's connection, and leaves the work it was asked for undone.
struct MisplacedAnswer {
    const char* name;
    uint32_t asked;   // what 21 is asked first: a lane, to make room, or nothing
    uint32_t answer;  // what it answers instead
};

class DriverLaneAnswerTest : public DriverLaneTest, public testing::WithParamInterface<MisplacedAnswer> {};

TEST_P(DriverLaneAnswerTest, AnAnswerToAnotherRequestIsRefused) {
    const MisplacedAnswer& c = GetParam();
    if (c.asked == LANE_OPEN) {
        call(11, handle);
        call(11, handle);
    } else if (c.asked == RECLAIM_LANE) {
        send(20, SET_MAX_THREADS, 1);
        openLane();
        thread(12, 1);
        call(12, handle);
        call(12, handle);
    }
    if (c.asked != 0) {
        ASSERT_EQ(c.asked, last(21).hdr.type);
    }
    send(21, c.answer, 0, 0, {}, {}, last(21).hdr.id, 0);
    EXPECT_TRUE(transport.closed.count(21));
    EXPECT_EQ(c.asked == RECLAIM_LANE ? 1u : 0u, count(11, LANE)) << "no lane without the server's thread on it";
}

INSTANTIATE_TEST_SUITE_P(Answers, DriverLaneAnswerTest,
                         testing::Values(MisplacedAnswer{"DoneForALane", LANE_OPEN, DONE},
                                         MisplacedAnswer{"ReclaimedForALane", LANE_OPEN, LANE_RECLAIMED},
                                         MisplacedAnswer{"DoneForAReclaim", RECLAIM_LANE, DONE},
                                         MisplacedAnswer{"StartedForAReclaim", RECLAIM_LANE, LANE_STARTED},
                                         MisplacedAnswer{"StartedWithNothingAsked", 0, LANE_STARTED},
                                         MisplacedAnswer{"ReclaimedWithNothingAsked", 0, LANE_RECLAIMED}),
                         [](const testing::TestParamInfo<MisplacedAnswer>& info) { return info.param.name; });

TEST_F(DriverLaneTest, PoolMaximumOfNoneServesNoLane) {
    send(20, SET_MAX_THREADS, 0);
    call(11, handle);
    call(11, handle);
    EXPECT_EQ(0u, count(21, LANE_OPEN));
    EXPECT_EQ(0u, count(21, RECLAIM_LANE));
}

// A lane whose serving thread has ended (closed, reclaimed) leaves its caller free to get one again.
TEST_F(DriverLaneTest, CallerGetsALaneAgainAfterItsLaneHasEnded) {
    send(20, LANE_CLOSED, openLane());
    EXPECT_EQ(0u, driver.laneCount());
    openLane();
    EXPECT_EQ(2u, count(21, LANE_OPEN));
    EXPECT_EQ(1u, driver.laneCount());
}

// The serving thread takes the call over: the call is the driver's at once,
// and its reply reaches the caller once the caller waits for that call,
// before or after the reply came. Any number names a call, also those past
// the wrap of a lane's count.
TEST_F(DriverLaneTest, AMovedCallIsAnsweredOnceItsCallerClaimsIt) {
    const uint64_t lane = openLane();
    const struct {
        bool claimFirst;
        uint32_t call;
    } cases[] = {{false, 1}, {true, 2}, {false, 0xffffffff}, {true, 0}, {false, 1}};
    int server = 22;
    for (const auto& [claimFirst, call] : cases) {
        SCOPED_TRACE(std::string(claimFirst ? "claimed before the reply, call " : "claimed after the reply, call ") +
                     std::to_string(call));
        laneThread(++server);
        send(server, ADOPT_LANE, 0, 0, {}, {}, lane, 0, call);
        const Sent ack = last(server);
        ASSERT_EQ(ACK, ack.hdr.type);
        ASSERT_EQ(NO_ERROR, ack.hdr.status);
        const size_t answers = transport.sent[11].size();
        if (claimFirst) send(11, AWAIT_LANE, handle, 0, {}, {}, lane, 0, call);
        send(server, REPLY, 0, 0, {7, 7, 7, 7}, {}, ack.hdr.id);
        EXPECT_EQ(answers, transport.sent[11].size() - (claimFirst ? 1 : 0)) << "the caller is answered once";
        if (!claimFirst) send(11, AWAIT_LANE, handle, 0, {}, {}, lane, 0, call);
        EXPECT_EQ(answers + 1, transport.sent[11].size());
        EXPECT_EQ(REPLY_DELIVERED, last(11).hdr.type);
        EXPECT_EQ((std::vector<uint8_t>{7, 7, 7, 7}), last(11).data);
        EXPECT_FALSE(transport.closed.count(11));
    }
    EXPECT_EQ("", driver.brokenInvariant());
}

// The lanes a process's threads call on are each a descriptor there: a
// process holds so many at most, and its further threads call through the driver.
TEST_F(DriverLaneTest, AProcessHoldsABoundedNumberOfLanes) {
    constexpr size_t kLanesHeld = 64;
    send(20, SET_MAX_THREADS, 256);
    size_t opened = 0;
    for (int conn = 100; conn < 100 + int(kLanesHeld) + 8; conn++) {
        thread(conn, 1);
        call(conn, handle);
        call(conn, handle);
        if (last(21).hdr.type != LANE_OPEN) continue;
        send(21, LANE_STARTED, 0, 0, {}, {}, last(21).hdr.id, 0);
        opened++;
    }
    EXPECT_EQ(kLanesHeld, opened);
    EXPECT_EQ(kLanesHeld, driver.laneCount());
}

// A call back to the caller's process from a moved call waits for the claim,
// then reaches the caller's waiting thread, as a nested call does.
TEST_F(DriverLaneTest, ACallBackBeforeTheClaimWaitsForItThenReachesTheCaller) {
    send(11, TRANSACTION, handle, FLAG_NEED_ACK, binderObject(0x100), {0});
    const Sent in = last(21);
    ASSERT_EQ(INCOMING, in.hdr.type);
    flat_binder_object obj{};
    ASSERT_GE(in.data.size(), sizeof obj);
    memcpy(&obj, in.data.data(), sizeof obj);
    send(21, REPLY, 0, 0, {}, {}, in.hdr.id);
    const uint64_t lane = openLane();
    laneThread(22);
    send(22, ADOPT_LANE, 0, 0, {}, {}, lane, 0, 1);
    const Sent ack = last(22);
    ASSERT_EQ(NO_ERROR, ack.hdr.status);
    const size_t incoming = count(11, INCOMING);
    send(22, TRANSACTION, obj.handle);
    EXPECT_EQ(incoming, count(11, INCOMING)) << "the call back reached the caller before its claim";
    send(11, AWAIT_LANE, handle, 0, {}, {}, lane, 0, 1);
    ASSERT_EQ(incoming + 1, count(11, INCOMING));
    const Sent back = last(11);
    ASSERT_EQ(INCOMING, back.hdr.type);
    send(11, REPLY, 0, 0, {}, {}, back.hdr.id);
    EXPECT_EQ(REPLY_DELIVERED, last(22).hdr.type);
    send(22, REPLY, 0, 0, {}, {}, ack.hdr.id);
    EXPECT_EQ(REPLY_DELIVERED, last(11).hdr.type);
    EXPECT_EQ("", driver.brokenInvariant());
}

// A moved call that cannot complete is answered, and only the target's death says the target died.
TEST_F(DriverLaneTest, MovedCallWhoseServingThreadGoesIsAnsweredWithADeadReply) {
    const uint64_t lane = openLane();
    const struct {
        const char* name;
        int server;
        uint32_t call;
        int gone;
        uint32_t deadFlag;
    } cases[] = {{"its thread goes, its process lives", 22, 1, 22, 0},
                 {"its process goes", 23, 2, 20, FLAG_TARGET_DEAD}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        laneThread(c.server);
        send(c.server, ADOPT_LANE, 0, 0, {}, {}, lane, 0, c.call);
        ASSERT_EQ(NO_ERROR, last(c.server).hdr.status);
        send(11, AWAIT_LANE, handle, 0, {}, {}, lane, 0, c.call);
        driver.onDisconnect(c.gone);
        EXPECT_EQ(DEAD_REPLY, last(11).hdr.type);
        EXPECT_EQ(c.deadFlag, last(11).hdr.flags & FLAG_TARGET_DEAD);
    }
}

// A serving thread may name any call: one its caller does not wait for
// (given up as the lane ended, already answered, never sent) moves, but
// nothing of it reaches the caller, whose next calls get their own answers.
TEST_F(DriverLaneTest, AMoveOfACallItsCallerDoesNotWaitForNeverReachesTheCaller) {
    const uint64_t lane = openLane();
    send(11, AWAIT_LANE, handle, 0, {}, {}, lane, 0, 1);
    EXPECT_EQ(DEAD_REPLY, last(11).hdr.type);
    EXPECT_EQ(0u, last(11).hdr.flags & FLAG_TARGET_DEAD);
    laneThread(22);
    for (const uint32_t number : {1u, 7u}) {
        SCOPED_TRACE(number);
        send(22, ADOPT_LANE, 0, 0, {}, {}, lane, 0, number);
        ASSERT_EQ(ACK, last(22).hdr.type);
        const size_t answers = transport.sent[11].size();
        if (last(22).hdr.status == NO_ERROR) send(22, REPLY, 0, 0, {7, 7, 7, 7}, {}, last(22).hdr.id);
        call(11, handle);
        EXPECT_EQ(answers + 1, transport.sent[11].size());
        EXPECT_EQ(REPLY_DELIVERED, last(11).hdr.type);
        EXPECT_TRUE(last(11).data.empty()) << "the caller took the moved call's reply";
        // Waiting for another call gives the moved one up.
        send(11, AWAIT_LANE, handle, 0, {}, {}, lane, 0, number + 1);
        EXPECT_EQ(DEAD_REPLY, last(11).hdr.type);
    }
    EXPECT_EQ("", driver.brokenInvariant());
}

TEST_F(DriverLaneTest, MovesOfSomeoneElsesLaneAreRefused) {
    const uint64_t lane = openLane();
    const size_t answers = transport.sent[11].size();
    send(31, ADOPT_LANE, 0, 0, {}, {}, lane, 0, 1);
    EXPECT_EQ(ACK, last(31).hdr.type);
    EXPECT_EQ(FAILED_TRANSACTION, last(31).hdr.status);
    EXPECT_EQ(answers, transport.sent[11].size()) << "the caller's waits are its own";
    // A lane that is gone: its server has gone meanwhile.
    send(11, AWAIT_LANE, handle, 0, {}, {}, lane + 100, 0, 1);
    EXPECT_EQ(DEAD_REPLY, last(11).hdr.type);
}

// A call moved from a caller that has gone still runs: it is nobody's, as relayed.
TEST_F(DriverLaneTest, MoveOfACallWhoseCallerHasGoneIsRefusedAsNobodys) {
    const uint64_t lane = openLane();
    laneThread(22);
    driver.onDisconnect(11);
    send(22, ADOPT_LANE, 0, 0, {}, {}, lane, 0, 1);
    EXPECT_EQ(ACK, last(22).hdr.type);
    EXPECT_EQ(DEAD_OBJECT, last(22).hdr.status);
    EXPECT_FALSE(transport.closed.count(22));
}

TEST_F(DriverLaneTest, ServerGoingEndsTheWaitOfACallerThatMovedOver) {
    const uint64_t lane = openLane();
    laneThread(22);
    send(22, ADOPT_LANE, 0, 0, {}, {}, lane, 0, 1);
    send(11, AWAIT_LANE, handle, 0, {}, {}, lane, 0, 1);
    driver.onDisconnect(22);
    driver.onDisconnect(21);
    driver.onDisconnect(20);
    EXPECT_EQ(DEAD_REPLY, last(11).hdr.type);
    EXPECT_EQ(0u, driver.laneCount());
}

// The server's thread may outlive the caller's end: the lane counts until it says it has ended.
TEST_F(DriverLaneTest, LaneCountsUntilItsServerSaysItHasEnded) {
    const uint64_t lane = openLane();
    send(30, LANE_CLOSED, lane);
    EXPECT_EQ(1u, driver.laneCount());
    send(10, DEC_HANDLE, handle);
    EXPECT_EQ(1u, driver.laneCount());
    send(20, LANE_CLOSED, lane);
    EXPECT_EQ(0u, driver.laneCount());
    disconnectAll();
    EXPECT_EQ(0u, driver.nodeCount());
}
