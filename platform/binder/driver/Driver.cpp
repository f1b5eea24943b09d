/*
 * Takes connections and their messages from the event loop, settles what each connection is, and
 * passes its messages to the handler for that role. A new connection has no role until it greets:
 * HELLO_PROCESS makes it a process's control connection and answers with a token, and HELLO_THREAD
 * must bring that token back to join a thread to the process. Handle releases, death requests, the
 * thread limit and the context manager are dealt with here, while calls, replies and lanes are
 * handed on.
 */
#include "Driver.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/random.h>

#include <utils/Errors.h>

namespace binderd {

using namespace android::ipc;

namespace {

// Bounds what SET_MAX_THREADS can store. At this cap a process that serves no lanes can hold 256 +
// 64 = 320 thread connections.
constexpr size_t kMaxThreadsCap = 256;
// Threads that call in, beyond the pool: a process holds at most its pool
// maximum plus these thread connections.
constexpr size_t kMaxCallingThreads = 64;
// Greetings of processes from one pid: one is the rule, a few more leave room for
// a pid that came back while a connection of its former owner is still open.
constexpr size_t kMaxProcessesPerPid = 8;

}  // namespace

uint64_t randomToken() {
    uint64_t token = 0;
    // A failed call returns -1, which becomes a huge unsigned value in this comparison, so it is
    // retried just like a short read.
    while (getrandom(&token, sizeof token, 0) != sizeof token) {
    }
    return token;
}

Driver::~Driver() = default;

void Driver::protocolError(int conn, const char* why) {
    auto it = mConns.find(conn);
    mRefusals.refused(it == mConns.end() ? 0 : it->second.pid, std::string("had a connection closed: ") + why);
    // The transport closes only after the current message is handled, so the callers' `Conn`
    // reference outlives this call.
    mTransport.close(conn);
}

void Driver::sendHeader(int conn, uint32_t type, int32_t status, uint64_t target, uint64_t id) {
    mTransport.send(conn, makeHeader(type, target, 0, 0, id, status), nullptr, nullptr);
}

// A call that cannot be answered; the caller learns whether its target has died.
void Driver::sendDeadReply(int conn, bool targetDead) {
    mTransport.send(conn, makeHeader(DEAD_REPLY, 0, targetDead ? FLAG_TARGET_DEAD : 0, 0, 0, android::DEAD_OBJECT),
                    nullptr, nullptr);
}

void Driver::onConnect(int conn, pid_t pid, uid_t uid) { mConns[conn] = Conn{pid, uid}; }

void Driver::onMessage(int conn, const uint8_t* buf, size_t len, bool truncated) {
    auto it = mConns.find(conn);
    if (it == mConns.end()) return;
    Conn& c = it->second;
    if (truncated) {
        MsgHeader h{};
        if (len < sizeof h) return protocolError(conn, "oversized message");
        memcpy(&h, buf, sizeof h);
        return onTruncated(c, conn, h);
    }
    Message m;
    if (!parseMessage(buf, len, &m)) return protocolError(conn, "malformed message");
    // onHello sets one of the two pointers at most, and a connection that has either never reaches
    // it again, so a role is final.
    if (c.proc != nullptr) return onControl(c.proc, conn, m);
    if (c.thread != nullptr) return onThreadMessage(c.thread, m);
    onHello(conn, c, m);
}

void Driver::onHello(int conn, Conn& c, const Message& m) {
    if (m.hdr.target != kProtocolVersion) return protocolError(conn, "unknown protocol version");
    if (m.hdr.type == HELLO_PROCESS) {
        if (mProcessesOfPid[c.pid] >= kMaxProcessesPerPid) return protocolError(conn, "too many processes");
        mProcessesOfPid[c.pid]++;
        auto p = std::make_unique<Process>();
        // The token is the key in mProcesses: a duplicate would replace a living process, so it is
        // drawn again, as is 0.
        do {
            p->token = mTokens();
        } while (p->token == 0 || mProcesses.count(p->token));
        p->pid = c.pid;
        p->uid = c.uid;
        c.proc = p.get();
        // Copied out because `p` is null after the move; `c.proc` stays good, as the object itself
        // does not move.
        const uint64_t token = p->token;
        mProcesses[token] = std::move(p);
        return sendHeader(conn, ACK, 0, 0, token);
    }
    if (m.hdr.type == HELLO_THREAD) {
        // The token names the process; the pid only confirms it, as a pid can be reused.
        auto pit = mProcesses.find(m.hdr.id);
        if (pit == mProcesses.end() || pit->second->pid != c.pid) {
            return protocolError(conn, "thread of an unknown process");
        }
        const Process& p = *pit->second;
        // With the default maximum of 15 and no lanes, 79 connections fit and the next is refused;
        // each lane served adds a place.
        if (p.threads.size() >= p.maxThreads + kMaxCallingThreads + p.lanesServed) {
            return protocolError(conn, "too many threads");
        }
        auto t = std::make_unique<Thread>();
        t->conn = conn;
        t->proc = pit->second.get();
        t->proc->threads[conn] = t.get();
        c.thread = t.get();
        mThreads[conn] = std::move(t);
        return sendHeader(conn, ACK);
    }
    protocolError(conn, "expected a greeting");
}

void Driver::onControl(Process* p, int conn, const Message& m) {
    const uint64_t arg = m.hdr.target;
    switch (m.hdr.type) {
        case DEC_HANDLE: return decRef(p, static_cast<uint32_t>(arg));
        case REQUEST_DEATH: return requestDeath(p, static_cast<uint32_t>(arg), true);
        case CLEAR_DEATH: return requestDeath(p, static_cast<uint32_t>(arg), false);
        // Compared at 64 bits before it is stored, so a request for 1000 gives 256. No answer is
        // sent.
        case SET_MAX_THREADS: p->maxThreads = arg < kMaxThreadsCap ? arg : kMaxThreadsCap; return;
        case SET_CONTEXT_MGR: return setContextManager(p, conn, arg);
        case LANE_CLOSED: return onLaneClosed(p, arg);
        default: return protocolError(conn, "not a control message");
    }
}

void Driver::onThreadMessage(Thread* t, const Message& m) {
    switch (m.hdr.type) {
        case TRANSACTION: return onTransaction(t, m);
        case REPLY: return onReply(t, m.hdr, m.data, m.offsets);
        case DONE: return onDone(t);
        case LANE_STARTED: return onLaneStarted(t, m.hdr.status);
        case LANE_RECLAIMED: return onLaneReclaimed(t);
        case AWAIT_LANE: return onAwaitLane(t, m.hdr);
        case ADOPT_LANE: return onAdoptLane(t, m.hdr.id, m.hdr.code);
        case ENTER_LOOPER: return onEnterLooper(t, (m.hdr.flags & LOOPER_MAIN) != 0);
        case EXIT_LOOPER: return onExitLooper(t);
        default: return protocolError(t->conn, "not a thread message");
    }
}

// A message beyond the limit is refused, but its sender still gets an answer.
void Driver::onTruncated(Conn& c, int conn, const MsgHeader& h) {
    if (c.thread == nullptr) return protocolError(conn, "oversized message");
    if (h.type == TRANSACTION) return sendHeader(conn, FAILED_REPLY, android::FAILED_TRANSACTION);
    if (h.type == REPLY) {
        // Another thread may be waiting for this reply, so it goes through onReply as a failure.
        // The sizes are cleared because no payload is passed with them.
        MsgHeader failed = h;
        failed.status = android::FAILED_TRANSACTION;
        failed.dataSize = 0;
        failed.objectCount = 0;
        return onReply(c.thread, failed, nullptr, nullptr);
    }
    protocolError(conn, "oversized message");
}

void Driver::decRef(Process* p, uint32_t handle) {
    auto it = p->refs.find(handle);
    if (it == p->refs.end() || it->second.count == 0) return;  // a stale release: nothing to give back
    if (--it->second.count > 0) return;
    // Kept aside because erasing the ref invalidates `it`. The node itself must outlast the steps
    // below, so maybeFreeNode comes last.
    Node* node = it->second.node;
    lanesOfHandleGone(p, node);
    p->handleOf.erase(node);
    p->refs.erase(it);
    node->holders.erase(p);
    maybeFreeNode(node);
}

void Driver::requestDeath(Process* p, uint32_t handle, bool on) {
    Node* node;
    if (handle == 0) {
        node = mContext;
        // Handle 0 has no entry in `refs`, so its flag lives on the process. With no context
        // manager at all, the request is treated like one for a dead node.
        if (node != nullptr && node->owner != nullptr) {
            p->contextDeath = on;
            return;
        }
    } else {
        auto it = p->refs.find(handle);
        if (it == p->refs.end()) return;
        node = it->second.node;
        if (node->owner != nullptr) {
            it->second.death = on;
            return;
        }
    }
    // Already dead: the notice goes out at once.
    if (on) queueWork(p, Work{Work::DEAD_BINDER, nullptr, handle});
}

void Driver::allowContextManager(pid_t pid, int firstConn) {
    mContextRestricted = true;
    mContextPid = pid;
    mContextFirstConn = firstConn;
}

void Driver::setContextManager(Process* p, int conn, uint64_t ptr) {
    // Connection numbers only grow, so with a first connection of 7, a process with the right pid
    // that greeted on 6 is still refused.
    const bool allowed = !mContextRestricted || (mContextPid != 0 && p->pid == mContextPid && conn >= mContextFirstConn);
    // A second request fails while mContext is set, even from the process that holds the role. The
    // connection stays open.
    if (!allowed || mContext != nullptr || ptr == 0) {
        mRefusals.refused(p->pid, "may not be the context manager");
        return sendHeader(conn, ACK, android::PERMISSION_DENIED);
    }
    Node* node = nodeFor(p, ptr, nullptr);
    node->context = true;
    mContext = node;
    sendHeader(conn, ACK);
}

}  // namespace binderd
