#include <string.h>

#include <algorithm>

#include <binder/Parcel.h>
#include <utils/Errors.h>

#include "Driver.h"

namespace binderd {

using namespace android::ipc;
using android::flat_binder_object;
using android::BINDER_TYPE_BINDER;
using android::BINDER_TYPE_HANDLE;

namespace {

// One-way calls queued for one process, as the kernel driver gives them half
// of the receiver's buffer (1 MiB - 8 KiB): past it the sender is refused.
constexpr size_t kAsyncSpace = 512 * 1024;

flat_binder_object objectAt(const uint8_t* data, uint32_t off) {
    flat_binder_object obj;
    memcpy(&obj, data + off, sizeof obj);
    return obj;
}

}  // namespace

Node* Driver::resolveHandle(Process* p, uint32_t handle) {
    if (handle == 0) return mContext;
    auto it = p->refs.find(handle);
    return it == p->refs.end() ? nullptr : it->second.node;
}

// translate relies on this check: it uses the node behind a handle without testing it for null.
// One bad object refuses the whole message.
bool Driver::validObjects(Process* from, const uint8_t* data, uint32_t size, const uint32_t* offsets, uint32_t n) {
    if (!validObjectOffsets(size, offsets, n)) return false;
    for (uint32_t i = 0; i < n; i++) {
        uint32_t off;
        memcpy(&off, offsets + i, sizeof off);
        const flat_binder_object obj = objectAt(data, off);
        if (obj.type == BINDER_TYPE_BINDER) continue;
        if (obj.type != BINDER_TYPE_HANDLE || resolveHandle(from, obj.handle) == nullptr) return false;
    }
    return true;
}

// One pointer of one owner maps to one node while that node lives. `created` gets the pointer just
// when the node is made, so a new object sent twice in a message is listed once.
Node* Driver::nodeFor(Process* owner, uint64_t ptr, std::vector<uint64_t>* created) {
    auto it = owner->nodesByPtr.find(ptr);
    if (it != owner->nodesByPtr.end()) return it->second;
    auto node = std::make_unique<Node>();
    node->id = mNextNodeId++;
    node->owner = owner;
    node->ptr = ptr;
    Node* raw = node.get();
    owner->nodesByPtr[ptr] = raw;
    mNodes[raw->id] = std::move(node);
    if (created != nullptr) created->push_back(ptr);
    return raw;
}

// The receiver's handle for a node; each delivery brings one count with it.
uint32_t Driver::handleFor(Process* p, Node* node) {
    if (node == mContext) return 0;
    auto it = p->handleOf.find(node);
    uint32_t handle;
    if (it != p->handleOf.end()) {
        handle = it->second;
    } else {
        handle = p->nextHandle++;
        p->handleOf[node] = handle;
        p->refs[handle].node = node;
        node->holders.insert(p);
    }
    p->refs[handle].count++;
    return handle;
}

// Works in place, as an object keeps its size and offset. If A sends its own object to B, B gets a
// handle; if A sends a handle for a node that B owns, B gets its own pointer back; a handle for a
// third process's node becomes B's handle for it.
void Driver::translate(Process* from, Process* to, std::vector<uint8_t>& data, const std::vector<uint32_t>& offsets,
                       std::vector<uint64_t>* created) {
    for (uint32_t off : offsets) {
        flat_binder_object obj = objectAt(data.data(), off);
        Node* node;
        if (obj.type == BINDER_TYPE_BINDER) {
            if (obj.binder == 0) continue;
            node = nodeFor(from, obj.binder, created);
        } else {
            node = resolveHandle(from, obj.handle);
        }
        // Clears what the sender put in the other fields, so that it does not reach the receiver.
        memset(&obj, 0, sizeof obj);
        if (node->owner == to) {
            obj.type = BINDER_TYPE_BINDER;
            obj.binder = node->ptr;
            obj.cookie = node->ptr;
        } else {
            obj.type = BINDER_TYPE_HANDLE;
            obj.handle = handleFor(to, node);
        }
        memcpy(data.data() + off, &obj, sizeof obj);
    }
}

// A call made while serving a call from the target process goes back to the
// thread there that waits for it, as the kernel driver routes nested calls:
// the transaction of that thread's, or that a moved lane call's caller there
// is yet to claim.
Txn* Driver::nestedIn(Thread* caller, Process* to) {
    Txn* t = caller->incoming.empty() ? nullptr : caller->incoming.back();
    while (t != nullptr) {
        const Thread* waiting = t->from != nullptr ? t->from : claimantOf(t);
        if (waiting != nullptr && waiting->proc == to) return t;
        auto it = mTxns.find(t->parent);
        t = it == mTxns.end() ? nullptr : it->second.get();
    }
    return nullptr;
}

void Driver::sendAck(int conn, const std::vector<uint64_t>& created) {
    // The payload lists the sender's pointers that became new nodes, 8 bytes each: three of them
    // make a dataSize of 24.
    MsgHeader h{};
    h.type = TRANSACTION_COMPLETE;
    h.dataSize = static_cast<uint32_t>(created.size() * sizeof(uint64_t));
    mTransport.send(conn, h, created.data(), nullptr);
}

// A transaction the driver keeps until it is finished; its node counts it meanwhile.
Txn* Driver::newTxn(Node* target, int32_t senderPid, uint32_t senderUid) {
    auto owned = std::make_unique<Txn>();
    Txn* txn = owned.get();
    txn->id = mNextTxnId++;
    txn->target = target;
    txn->senderPid = senderPid;
    txn->senderUid = senderUid;
    mTxns[txn->id] = std::move(owned);
    target->txns++;
    return txn;
}

void Driver::onTransaction(Thread* t, const Message& m) {
    Process* p = t->proc;
    Node* node = resolveHandle(p, static_cast<uint32_t>(m.hdr.target));
    // With no context manager, handle 0 is a dead object, as on the kernel driver.
    if (node == nullptr && m.hdr.target == 0) return sendDeadReply(t->conn, true);
    const bool oneway = (m.hdr.flags & FLAG_ONEWAY) != 0;
    // A thread waits for one reply at a time, unless it serves a call that came in meanwhile.
    if (!oneway && t->outgoing.size() > t->incoming.size()) return protocolError(t->conn, "call while waiting");
    if (node == nullptr || !validObjects(p, m.data, m.hdr.dataSize, m.offsets, m.hdr.objectCount)) {
        return sendHeader(t->conn, FAILED_REPLY, android::FAILED_TRANSACTION);
    }
    if (node->owner == nullptr) return sendDeadReply(t->conn, true);
    const size_t bytes = m.hdr.dataSize + size_t(m.hdr.objectCount) * sizeof(uint32_t);
    // asyncBytes covers one-way calls until they finish, not just while they are queued. With 500
    // KiB taken, a call of 12 KiB still fits and one byte more is refused.
    if (oneway && node->owner->asyncBytes + bytes > kAsyncSpace) {
        return sendHeader(t->conn, FAILED_REPLY, android::FAILED_TRANSACTION);
    }

    Txn* txn = newTxn(node, p->pid, p->uid);
    txn->code = m.hdr.code;
    txn->flags = m.hdr.flags & FLAG_ONEWAY;
    txn->dataSize = m.hdr.dataSize;
    txn->offsets.assign(m.offsets, m.offsets + m.hdr.objectCount);

    std::vector<uint64_t> created;
    // Without objects there is nothing to rewrite, so the message is lent, not copied; translate
    // writes into the data and needs a copy.
    if (txn->offsets.empty()) {
        txn->borrowed = m.data;
    } else {
        txn->data.assign(m.data, m.data + m.hdr.dataSize);
        translate(p, node->owner, txn->data, txn->offsets, &created);
    }
    if (m.hdr.flags & FLAG_NEED_ACK) sendAck(t->conn, created);
    route(t, txn);
    // The sender's message is gone after this: a call that waits keeps a copy.
    if (txn->borrowed != nullptr && !txn->delivered) txn->data.assign(m.data, m.data + m.hdr.dataSize);
    txn->borrowed = nullptr;
    if (!oneway && m.hdr.objectCount == 0) maybeOpenLane(t, node);
}

void Driver::route(Thread* t, Txn* txn) {
    Node* node = txn->target;
    if (txn->oneway()) {
        txn->asyncSpace = node->owner;
        txn->asyncSpace->asyncBytes += txn->bytes();
        node->asyncQueue.push_back(txn);
        if (!node->asyncBusy) startNextAsync(node);
        return;
    }
    txn->from = t;
    txn->parent = t->incoming.empty() ? 0 : t->incoming.back()->id;
    t->outgoing.push_back(txn);
    if (Txn* nested = nestedIn(t, node->owner)) {
        if (nested->from != nullptr) return deliver(nested->from, txn);
        return nested->held.push_back(txn->id);
    }
    queueWork(node->owner, Work{Work::TXN, txn, 0});
}

void Driver::startNextAsync(Node* node) {
    if (node->asyncQueue.empty() || node->owner == nullptr) return;
    Txn* txn = node->asyncQueue.front();
    node->asyncQueue.pop_front();
    node->asyncBusy = true;
    queueWork(node->owner, Work{Work::TXN, txn, 0});
}

void Driver::deliver(Thread* t, Txn* txn) {
    txn->delivered = true;
    // A one-way call gets no reply, so it must not stand on the stack that onReply matches.
    if (!txn->oneway()) t->incoming.push_back(txn);
    MsgHeader h{};
    h.type = INCOMING;
    h.flags = txn->flags;
    h.target = txn->target->ptr;
    h.id = txn->id;
    h.code = txn->code;
    h.senderPid = txn->senderPid;
    h.senderUid = txn->senderUid;
    h.dataSize = static_cast<uint32_t>(txn->dataSize);
    h.objectCount = static_cast<uint32_t>(txn->offsets.size());
    mTransport.send(t->conn, h, txn->payload(), txn->offsets.data());
}

void Driver::eraseOutgoing(Thread* caller, Txn* txn) {
    auto& out = caller->outgoing;
    out.erase(std::remove(out.begin(), out.end(), txn), out.end());
}

void Driver::onReply(Thread* t, const MsgHeader& h, const uint8_t* data, const uint32_t* offsets) {
    if (t->incoming.empty() || t->incoming.back()->id != h.id) return protocolError(t->conn, "reply to nothing");
    Txn* txn = t->incoming.back();
    t->incoming.pop_back();
    std::vector<uint64_t> created;
    Thread* caller = txn->from;
    Thread* claimant = caller == nullptr ? claimantOf(txn) : nullptr;
    if (caller != nullptr) {
        eraseOutgoing(caller, txn);
        std::vector<uint8_t> reply;
        std::vector<uint32_t> objs;
        const MsgHeader r = replyFor(t->proc, caller->proc, h, data, offsets, &reply, &objs, &created);
        // Without objects there is nothing to translate: the data goes on as it came.
        mTransport.send(caller->conn, r, h.objectCount == 0 ? data : reply.data(), objs.data());
    } else if (claimant != nullptr) {
        txn->reply = replyFor(t->proc, claimant->proc, h, data, offsets, &txn->data, &txn->offsets, &created, true);
        txn->replied = true;
    }
    if (h.flags & FLAG_NEED_ACK) sendAck(t->conn, created);
    const bool wasWork = t->workTxn == txn;
    if (claimant == nullptr) finishTxn(txn);
    if (wasWork) becomeIdle(t);
}

// The reply `h` of `from` as `to` receives it: its header, and its data and
// objects translated into `out` and `objs`. Object-free data is copied only
// when `copy` asks.
MsgHeader Driver::replyFor(Process* from, Process* to, const MsgHeader& h, const uint8_t* data, const uint32_t* offsets,
                           std::vector<uint8_t>* out, std::vector<uint32_t>* objs, std::vector<uint64_t>* created,
                           bool copy) {
    MsgHeader r{};
    r.type = REPLY_DELIVERED;
    r.status = h.status < 0 ? h.status : 0;
    if (h.status < 0) return r;
    if (!validObjects(from, data, h.dataSize, offsets, h.objectCount)) {
        r.type = FAILED_REPLY;
        r.status = android::FAILED_TRANSACTION;
        return r;
    }
    r.dataSize = h.dataSize;
    if (h.objectCount == 0 && !copy) return r;
    out->assign(data, data + h.dataSize);
    objs->assign(offsets, offsets + h.objectCount);
    translate(from, to, *out, *objs, created);
    r.objectCount = h.objectCount;
    return r;
}

// A one-way call or a notice handled; a lane offered or a reclaim asked has answers of its own.
void Driver::onDone(Thread* t) {
    if (!t->busy || t->workTxn != nullptr) return protocolError(t->conn, "done with nothing");
    if (t->laneWork != 0 || t->reclaimWork) return protocolError(t->conn, "done where a lane answer is due");
    if (Txn* txn = t->asyncTxn) {
        t->asyncTxn = nullptr;
        Node* node = txn->target;
        node->asyncBusy = false;
        startNextAsync(node);
        finishTxn(txn);
    }
    becomeIdle(t);
}

void Driver::onEnterLooper(Thread* t, bool isMain) {
    if (t->looper) return protocolError(t->conn, "already a looper");
    t->looper = true;
    t->mainLooper = isMain;
    Process* p = t->proc;
    if (!isMain) {
        // A thread can join unasked, so the count must not go below zero. The main looper does not
        // count against maxThreads.
        if (p->requested > 0) p->requested--;
        p->spawned++;
    }
    becomeIdle(t);
}

// A spawned pool thread that has been idle a while leaves the pool; the main
// loopers are the pool's start and stay. One that got work meanwhile stays
// too: the work is on its way to it, and it offers again once idle. So does
// the last idle thread, as the next work asks for a new thread only through
// an idle one that takes it.
void Driver::onExitLooper(Thread* t) {
    if (!t->looper || t->mainLooper) return;
    auto& idle = t->proc->idle;
    const auto it = std::find(idle.begin(), idle.end(), t);
    if (it == idle.end() || idle.size() == 1) return;
    idle.erase(it);
    t->looper = false;
    if (t->proc->spawned > 0) t->proc->spawned--;
    sendHeader(t->conn, LOOPER_EXITED);
}

void Driver::queueWork(Process* p, Work w) {
    p->todo.push_back(w);
    dispatchWork(p);
}

// Hands queued work to idle pool threads; asks for one more thread when the
// last idle one gets busy, up to the process's maximum.
void Driver::dispatchWork(Process* p) {
    while (!p->idle.empty() && !p->todo.empty()) {
        Thread* t = p->idle.back();
        p->idle.pop_back();
        const Work w = p->todo.front();
        p->todo.pop_front();
        t->busy = true;
        // With maxThreads 4 and spawned 3, taking the last idle thread sends one request;
        // requested then stays 1 until a new thread enters, which holds back a second. It goes out
        // ahead of the work, which may keep this thread busy for long.
        if (p->idle.empty() && p->requested == 0 && p->spawned < p->maxThreads) {
            p->requested++;
            sendHeader(t->conn, SPAWN_LOOPER);
        }
        switch (w.kind) {
            case Work::TXN:
                if (w.txn->oneway()) {
                    t->asyncTxn = w.txn;
                } else {
                    t->workTxn = w.txn;
                }
                deliver(t, w.txn);
                break;
            case Work::DEAD_BINDER:
                sendHeader(t->conn, DEAD_BINDER, 0, w.value);
                break;
            case Work::RELEASE_NODE:
                sendHeader(t->conn, RELEASE_NODE, 0, w.value);
                break;
            case Work::LANE_OPEN:
                sendLaneOpen(t, w.value);
                break;
            case Work::RECLAIM_LANE:
                t->reclaimWork = true;
                sendHeader(t->conn, RECLAIM_LANE);
                break;
        }
    }
}

void Driver::becomeIdle(Thread* t) {
    t->busy = false;
    t->workTxn = nullptr;
    if (!t->looper) return;
    t->proc->idle.push_back(t);
    // May give t new work before it returns, so the caller must have cleared what t held for the
    // old work.
    dispatchWork(t->proc);
}

void Driver::finishTxn(Txn* txn) {
    if (txn->asyncSpace != nullptr) txn->asyncSpace->asyncBytes -= txn->bytes();
    Node* node = txn->target;
    node->txns--;
    mTxns.erase(txn->id);
    maybeFreeNode(node);
}

void Driver::maybeFreeNode(Node* node) {
    // The context manager's node stays while its owner lives, even without holders, as handleFor
    // records none for handle 0.
    if (!node->holders.empty() || node->txns > 0 || (node->context && node->owner != nullptr)) return;
    if (node == mContext) mContext = nullptr;
    if (Process* owner = node->owner) {
        // Forgotten before the owner is told of the release: if it sends this pointer again,
        // nodeFor makes a new node.
        owner->nodesByPtr.erase(node->ptr);
        queueWork(owner, Work{Work::RELEASE_NODE, nullptr, node->ptr});
    }
    // Frees the node, so callers must not use their pointer to it afterwards.
    mNodes.erase(node->id);
}

}  // namespace binderd
