// A lane call that its serving thread moves here (to call out, or to reply
// with objects) is nobody's until its caller claims it. Only the caller knows
// which call it waits for, and a serving thread could name any number: were
// the call its caller's at once, a reply or a call back for a call that is
// not open would wait in the caller's connection for whatever it does next.
// So nothing of a moved call reaches the caller before it says, on its own
// connection, that it waits for that very call; the serving thread goes on
// meanwhile, and waits for nobody.
#include "Driver.h"

namespace binderd {

Txn* Driver::findTxn(uint64_t id) {
    auto it = mTxns.find(id);
    return it == mTxns.end() ? nullptr : it->second.get();
}

// The thread that may claim `txn`, a moved lane call not yet claimed; else null.
Thread* Driver::claimantOf(const Txn* txn) {
    if (txn->claimLane == 0) return nullptr;
    const Lane* lane = findLane(txn->claimLane);
    return lane != nullptr && lane->moved == txn->id ? lane->caller : nullptr;
}

// The caller waits for the moved call: it has its reply, if one came, or the
// call becomes its own, and the calls back held for it go to its thread.
void Driver::claimMovedCall(Lane* lane, Thread* caller) {
    Txn* txn = findTxn(lane->moved);
    lane->moved = 0;
    if (txn == nullptr) return sendDeadReply(caller->conn, lane->server->gone);  // its server's thread went
    txn->claimLane = 0;
    if (txn->replied) {
        mTransport.send(caller->conn, txn->reply, txn->data.data(), txn->offsets.data());
        return finishTxn(txn);
    }
    txn->from = caller;
    caller->outgoing.push_back(txn);
    std::vector<uint64_t> held;
    held.swap(txn->held);
    for (uint64_t id : held) {
        if (Txn* call = findTxn(id)) deliver(caller, call);
    }
}

// Nobody claims the moved call now: it stays its serving thread's, a reply
// kept for it gives back the references it brought the caller's process
// `to`, and the calls back held for it go to that process as any call there.
void Driver::releaseMovedCall(Lane* lane, Process* to) {
    Txn* txn = lane->moved != 0 ? findTxn(lane->moved) : nullptr;
    lane->moved = 0;
    if (txn == nullptr) return;
    txn->claimLane = 0;
    std::vector<uint64_t> held;
    held.swap(txn->held);
    for (uint64_t id : held) {
        Txn* call = findTxn(id);
        if (call == nullptr) continue;
        if (call->target->owner == nullptr) {
            failPending(call);
        } else {
            queueWork(call->target->owner, Work{Work::TXN, call, 0});
        }
    }
    if (!txn->replied) return;
    giveBackHandles(to, txn->data, txn->offsets);
    finishTxn(txn);
}

}  // namespace binderd
