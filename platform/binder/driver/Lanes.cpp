// Lanes: direct connections for plain calls. The driver makes every lane, so
// it alone vouches for who calls on one; it keeps what needs the global view
// (nodes, nested calls, death), and a lane's call comes back here when it
// needs that view.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include <utils/Errors.h>

#include "Driver.h"

namespace binderd {

using namespace android::ipc;

namespace {

// Lanes the threads of one process call on, each a descriptor there.
constexpr size_t kMaxLanesHeld = 64;

void closeEnd(int* fd) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
}

// Ends the lane for both sides, whoever holds its ends: neither can send on
// it again, and each reads its end once the other's messages are read.
void endForBoth(int* fd) {
    if (*fd >= 0) ::shutdown(*fd, SHUT_RDWR);
    closeEnd(fd);
}

}  // namespace

Lane* Driver::findLane(uint64_t id) {
    auto it = mLanes.find(id);
    return it == mLanes.end() ? nullptr : it->second.get();
}

// The lanes `server` serves to threads of `callers`. Counted when a lane
// would open, which a thread does once per node it calls.
size_t Driver::lanesFromProcess(const Process* server, const Process* callers) const {
    size_t n = 0;
    for (const auto& [id, lane] : mLanes) {
        n += lane->server == server && lane->caller != nullptr && lane->caller->proc == callers;
    }
    return n;
}

// What one calling process may take of a service's lane places: all but one
// (one at least), so that a busy client never holds every place while its
// lanes are never idle, and another caller still gets one. Its further
// threads call through the driver.
size_t Driver::oneProcessShare(const Process* server) {
    return server->maxThreads > 1 ? server->maxThreads - 1 : server->maxThreads;
}

// After a second plain synchronous call from a thread that serves nothing to
// a node of another process, the two get a lane; a thread that calls once,
// and may never again, starts no thread in the server. A thread that serves a
// call, one-way ones too, calls through the driver, so a lane would go unused.
// A process serves at most as many lanes as its pool may have threads (none
// when that is 0), one calling process takes all but one of them at most
// (see oneProcessShare): when all are taken, it is asked to end the one it
// used least recently, and the caller gets its lane on a later call.
void Driver::maybeOpenLane(Thread* caller, Node* node) {
    Process* server = node->owner;
    if (node == mContext || server == nullptr || server == caller->proc || caller->busy ||
        !caller->incoming.empty()) {
        return;
    }
    if (caller->lanes.count(node) || server->maxThreads == 0 || caller->proc->lanesHeld >= kMaxLanesHeld) return;
    if (caller->calledOnce.insert(node).second) return;
    if (server->lanesServed >= server->maxThreads) return askToReclaim(server);
    if (lanesFromProcess(server, caller->proc) >= oneProcessShare(server)) return;
    caller->calledOnce.erase(node);
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return;
    // Kept to end the lane when the caller goes, even where its end lives on (passed on, inherited).
    const int callerEndCopy = fcntl(ends[0], F_DUPFD_CLOEXEC, 0);
    if (callerEndCopy < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return;
    }
    auto lane = std::make_unique<Lane>();
    lane->id = mNextLaneId++;
    lane->caller = caller;
    lane->node = node;
    lane->server = server;
    lane->callerPid = caller->proc->pid;
    lane->callerUid = caller->proc->uid;
    lane->callerEnd = ends[0];
    lane->serverEnd = ends[1];
    lane->callerEndCopy = callerEndCopy;
    caller->lanes[node] = lane->id;
    caller->proc->lanesHeld++;
    server->lanesServed++;
    node->txns++;  // held until the server has answered
    const uint64_t id = lane->id;
    mLanes[id] = std::move(lane);
    queueWork(server, Work{Work::LANE_OPEN, nullptr, id});
}

void Driver::askToReclaim(Process* server) {
    if (server->reclaiming) return;
    server->reclaiming = true;
    queueWork(server, Work{Work::RECLAIM_LANE, nullptr, 0});
}

void Driver::onReclaimDone(Thread* t) {
    t->reclaimWork = false;
    t->proc->reclaiming = false;
}

void Driver::onLaneReclaimed(Thread* t) {
    if (!t->busy || !t->reclaimWork) return protocolError(t->conn, "reclaimed with no reclaim asked");
    onReclaimDone(t);
    becomeIdle(t);
}

void Driver::onLaneStarted(Thread* t, int32_t status) {
    if (!t->busy || t->laneWork == 0) return protocolError(t->conn, "lane started with no lane offered");
    onLaneDone(t, status);
}

void Driver::sendLaneOpen(Thread* t, uint64_t id) {
    Lane* lane = findLane(id);
    t->laneWork = id;
    MsgHeader h = makeHeader(LANE_OPEN, lane->node->ptr, 0, 0, id);
    h.senderPid = lane->callerPid;
    h.senderUid = lane->callerUid;
    mTransport.sendFd(t->conn, h, lane->serverEnd);
    lane->serverEnd = -1;
}

// The server has a thread on its end, or refused: the caller gets its end,
// or the lane goes.
void Driver::onLaneDone(Thread* t, int32_t status) {
    Lane* lane = findLane(t->laneWork);
    t->laneWork = 0;
    Node* node = lane->node;
    node->txns--;
    Thread* caller = lane->caller;
    if (status != 0) {
        if (caller != nullptr) {
            caller->lanes[node] = 0;  // refused: not asked again
            detachCaller(lane);
        }
        lane->server->lanesServed--;
        eraseLane(lane);
    } else {
        lane->open = true;
        if (!handToCaller(lane)) {
            // Its thread sees the lane end and ends, and the server says so.
            detachCaller(lane);
            lane->node = nullptr;
            closeEnd(&lane->callerEnd);
            endForBoth(&lane->callerEndCopy);
        }
    }
    becomeIdle(t);
    maybeFreeNode(node);
}

// Gives the caller its end, named by its handle for the node; false when it holds none now.
bool Driver::handToCaller(Lane* lane) {
    Thread* caller = lane->caller;
    if (caller == nullptr) return false;
    auto handle = caller->proc->handleOf.find(lane->node);
    if (handle == caller->proc->handleOf.end()) return false;
    mTransport.sendFd(caller->conn, makeHeader(LANE, handle->second, 0, 0, lane->id), lane->callerEnd);
    lane->callerEnd = -1;
    return true;
}

// The thread serving a lane's call takes it over, to call out or to reply
// with objects: from now on the call is one of the driver's, as if it had
// come through here. It is its caller's once the caller claims it (see
// LaneMoves.cpp); the caller, told so on the lane, claims it here.
void Driver::onAdoptLane(Thread* t, uint64_t id, uint32_t call) {
    Lane* lane = findLane(id);
    if (lane == nullptr || lane->server != t->proc || !lane->open || t->outgoing.size() > t->incoming.size()) {
        return sendHeader(t->conn, ACK, android::FAILED_TRANSACTION);
    }
    // Nobody waits for it: the caller has gone.
    if (lane->caller == nullptr) return sendHeader(t->conn, ACK, android::DEAD_OBJECT);
    // A lane holds one call at a time: an earlier one is not waited for.
    releaseMovedCall(lane, lane->caller->proc);
    moveLaneCall(lane, t, call);
}

void Driver::moveLaneCall(Lane* lane, Thread* server, uint32_t call) {
    Txn* txn = newTxn(lane->node, lane->callerPid, lane->callerUid);
    txn->delivered = true;
    txn->claimLane = lane->id;
    lane->moved = txn->id;
    lane->movedCall = call;
    server->incoming.push_back(txn);
    sendHeader(server->conn, ACK, 0, 0, txn->id);
}

// The caller of a lane call waits here for its answer: told on the lane that
// the call moved here, or as the lane ended after the call went out. The
// call it names, if moved here, becomes its own; any other is given up, so
// that it can never reach the caller later, and answered with a dead reply.
void Driver::onAwaitLane(Thread* t, const MsgHeader& h) {
    const auto call = static_cast<uint32_t>(h.code);
    if (t->outgoing.size() > t->incoming.size()) return protocolError(t->conn, "wait for no call of its lanes");
    Lane* lane = findLane(h.id);
    if (lane != nullptr && lane->caller == t) {
        if (lane->moved != 0 && lane->movedCall == call) return claimMovedCall(lane, t);
        releaseMovedCall(lane, t->proc);
    }
    const Node* node = resolveHandle(t->proc, static_cast<uint32_t>(h.target));
    sendDeadReply(t->conn, node == nullptr || node->owner == nullptr);
}

void Driver::onLaneClosed(Process* p, uint64_t id) {
    Lane* lane = findLane(id);
    if (lane == nullptr || lane->server != p || !lane->open) return;  // a stale notice
    // Its caller may have a lane again later.
    if (Thread* caller = lane->caller) {
        caller->lanes.erase(lane->node);
        detachCaller(lane);
    }
    p->lanesServed--;
    eraseLane(lane);
}

void Driver::eraseLane(Lane* lane) {
    closeEnd(&lane->serverEnd);
    closeEnd(&lane->callerEnd);
    endForBoth(&lane->callerEndCopy);
    mLanes.erase(lane->id);
}

// The caller's side of a lane has gone (its thread, its handle, its
// process): the lane serves no one from now on, and one its server has not
// been given yet goes.
void Driver::detachCaller(Lane* lane) {
    Thread* caller = lane->caller;
    if (caller == nullptr) return;
    caller->proc->lanesHeld--;
    lane->caller = nullptr;
    endForBoth(&lane->callerEndCopy);
    releaseMovedCall(lane, caller->proc);
    if (lane->serverEnd >= 0) {
        auto& todo = lane->server->todo;
        todo.erase(std::remove_if(todo.begin(), todo.end(),
                                  [&](const Work& w) { return w.kind == Work::LANE_OPEN && w.value == lane->id; }),
                   todo.end());
        lane->server->lanesServed--;
        Node* node = lane->node;
        node->txns--;
        eraseLane(lane);
        maybeFreeNode(node);
        return;
    }
    if (lane->open) lane->node = nullptr;  // one that opens keeps its node until the server answers
}

void Driver::lanesOfThreadGone(Thread* t) {
    if (t->laneWork != 0) onLaneDone(t, android::DEAD_OBJECT);
    if (t->reclaimWork) onReclaimDone(t);
    // Detaching may give references back, and so end other lanes of the thread.
    std::vector<uint64_t> ids;
    for (auto& [node, id] : t->lanes) ids.push_back(id);
    t->lanes.clear();
    for (uint64_t id : ids) {
        if (Lane* lane = findLane(id)) detachCaller(lane);
    }
}

// The server's end of every lane goes with it; the calls moved here went with its threads.
void Driver::lanesOfServerGone(Process* p) {
    std::vector<uint64_t> ids;
    for (auto& [id, lane] : mLanes) {
        if (lane->server == p) ids.push_back(id);
    }
    for (uint64_t id : ids) {
        Lane* lane = findLane(id);
        if (lane == nullptr) continue;  // gone with a reference that a kept reply gave back
        if (Thread* caller = lane->caller) {
            caller->proc->lanesHeld--;
            lane->caller = nullptr;
            releaseMovedCall(lane, caller->proc);
        }
        if (!lane->open) lane->node->txns--;
        eraseLane(lane);
    }
}

void Driver::lanesOfHandleGone(Process* p, Node* node) {
    for (auto& [conn, t] : p->threads) {
        t->calledOnce.erase(node);
        auto it = t->lanes.find(node);
        if (it == t->lanes.end()) continue;
        const uint64_t id = it->second;
        t->lanes.erase(it);
        if (Lane* lane = findLane(id)) detachCaller(lane);
    }
}

}  // namespace binderd
