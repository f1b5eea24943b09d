#include <string.h>

#include <algorithm>

#include <binder/Parcel.h>
#include <utils/Errors.h>

#include "Driver.h"

namespace binderd {

using namespace android::ipc;

// A call that will not be answered: the thread that had it, or its whole process, has gone.
void Driver::failPending(Txn* txn) {
    if (Thread* caller = txn->from) {
        eraseOutgoing(caller, txn);
        const Process* owner = txn->target->owner;
        sendDeadReply(caller->conn, owner == nullptr || owner->gone);
    }
    finishTxn(txn);
}

// A call whose caller has gone before it was delivered is not served: it
// leaves the receiver's queue and gives back the references it brought.
void Driver::dropUndelivered(Txn* txn) {
    Process* to = txn->target->owner;
    auto& todo = to->todo;
    todo.erase(std::remove_if(todo.begin(), todo.end(), [&](const Work& w) { return w.kind == Work::TXN && w.txn == txn; }),
               todo.end());
    giveBackHandles(to, txn->data, txn->offsets);
    finishTxn(txn);
}

// The references that translated objects gave `to`, when it never gets them.
void Driver::giveBackHandles(Process* to, const std::vector<uint8_t>& data, const std::vector<uint32_t>& offsets) {
    for (uint32_t off : offsets) {
        android::flat_binder_object obj;
        memcpy(&obj, data.data() + off, sizeof obj);
        if (obj.type == android::BINDER_TYPE_HANDLE) decRef(to, obj.handle);
    }
}

void Driver::threadGone(Thread* t) {
    Process* p = t->proc;
    auto& idle = p->idle;
    idle.erase(std::remove(idle.begin(), idle.end(), t), idle.end());
    const bool spawned = t->looper && !t->mainLooper;
    t->looper = false;  // no more work for it
    lanesOfThreadGone(t);

    std::vector<Txn*> serving(t->incoming.rbegin(), t->incoming.rend());
    t->incoming.clear();
    for (Txn* txn : serving) failPending(txn);
    if (Txn* txn = t->asyncTxn) {
        t->asyncTxn = nullptr;
        Node* node = txn->target;
        node->asyncBusy = false;
        startNextAsync(node);  // before finishing: that may free the node
        finishTxn(txn);
    }
    // Replies to what it was waiting for go nowhere.
    std::vector<Txn*> waiting;
    waiting.swap(t->outgoing);
    for (Txn* txn : waiting) {
        txn->from = nullptr;
        if (!txn->delivered && txn->target->owner != nullptr) dropUndelivered(txn);
    }
    if (spawned && p->spawned > 0) p->spawned--;

    auto cit = mConns.find(t->conn);
    if (cit != mConns.end()) cit->second.thread = nullptr;
    mTransport.close(t->conn);
    p->threads.erase(t->conn);
    mThreads.erase(t->conn);
}

void Driver::nodeDied(Node* node) {
    node->owner = nullptr;
    for (Process* holder : node->holders) {
        const uint32_t handle = holder->handleOf[node];
        Ref& ref = holder->refs[handle];
        if (ref.death) {
            ref.death = false;
            queueWork(holder, Work{Work::DEAD_BINDER, nullptr, handle});
        }
    }
    if (node == mContext) {
        mContext = nullptr;
        for (auto& [token, proc] : mProcesses) {
            if (proc->contextDeath) {
                proc->contextDeath = false;
                queueWork(proc.get(), Work{Work::DEAD_BINDER, nullptr, 0});
            }
        }
    }
    std::deque<Txn*> queued;
    queued.swap(node->asyncQueue);
    node->asyncBusy = false;
    for (Txn* txn : queued) failPending(txn);
}

void Driver::processGone(Process* p) {
    p->gone = true;
    std::vector<Thread*> threads;
    for (auto& [conn, t] : p->threads) threads.push_back(t);
    for (Thread* t : threads) threadGone(t);
    lanesOfServerGone(p);

    // Nodes are looked at again by id at the end, as some are freed on the way.
    std::set<uint64_t> ids;
    std::vector<Node*> nodes;
    for (auto& [ptr, node] : p->nodesByPtr) {
        nodes.push_back(node);
        ids.insert(node->id);
    }
    p->nodesByPtr.clear();
    for (Node* node : nodes) nodeDied(node);

    std::deque<Work> todo;
    todo.swap(p->todo);
    for (const Work& w : todo) {
        if (w.kind == Work::TXN) failPending(w.txn);
    }

    // Dead nodes that nobody holds any more go now.
    for (auto& [handle, ref] : p->refs) {
        ref.node->holders.erase(p);
        ids.insert(ref.node->id);
    }
    p->refs.clear();
    p->handleOf.clear();
    for (uint64_t id : ids) {
        auto it = mNodes.find(id);
        if (it != mNodes.end()) maybeFreeNode(it->second.get());
    }
    if (--mProcessesOfPid[p->pid] == 0) {
        mProcessesOfPid.erase(p->pid);
        mRefusals.pidGone(p->pid);
    }
    mProcesses.erase(p->token);
}

void Driver::onDisconnect(int conn) {
    auto it = mConns.find(conn);
    if (it == mConns.end()) return;
    const Conn c = it->second;
    mConns.erase(it);
    if (c.proc != nullptr) processGone(c.proc);
    if (c.thread != nullptr) threadGone(c.thread);
}

}  // namespace binderd
