// The binder driver's model, in user space: processes with their threads,
// nodes (local objects) and refs (handles), transactions and their stacks.
// Single-threaded: the event loop feeds it one message at a time.
#ifndef BINDERD_DRIVER_H
#define BINDERD_DRIVER_H

#include <stdint.h>
#include <sys/types.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Protocol.h"
#include "RefusalLog.h"

namespace binderd {

using android::ipc::Message;
using android::ipc::MsgHeader;

// Where the driver's messages go: the event loop, or a fake in tests.
class Transport {
public:
    virtual ~Transport() = default;
    virtual void send(int conn, const MsgHeader& hdr, const void* data, const uint32_t* offsets) = 0;
    // Sends a header with the descriptor `fd`, which the transport owns from now on.
    virtual void sendFd(int conn, const MsgHeader& hdr, int fd) = 0;
    // Asks for a connection to be closed once the current message is handled.
    virtual void close(int conn) = 0;
};

struct Process;
struct Thread;
struct Txn;

// What the counts below always are, between two messages (brokenInvariant()
// checks it; the driver fuzzer after every step):
//   node->txns        the transactions addressed to the node (every Txn, one-way or not, from newTxn
//                     until finishTxn), plus the lanes to it that are still opening (not yet answered
//                     by their server): the node is not freed while either may still reach it.
//   p->lanesServed    the lanes whose server is p: from the lane's making until its server refuses it,
//                     says it has ended (LANE_CLOSED) or goes; a lane's thread keeps its place meanwhile,
//                     whatever its caller does.
//   p->lanesHeld      the lanes with a caller, a thread of p: from the making until the caller is
//                     detached (its handle, its thread or its process gone, the lane refused or closed)
//                     or the server goes.
struct Node {
    uint64_t id = 0;
    Process* owner = nullptr;  // null once the owning process has gone
    uint64_t ptr = 0;
    std::set<Process*> holders;  // processes with a ref to it
    size_t txns = 0;              // see above
    bool context = false;
    std::deque<Txn*> asyncQueue;  // one-way calls wait here while one is running
    bool asyncBusy = false;
};

struct Ref {
    Node* node = nullptr;
    uint32_t count = 0;
    bool death = false;
};

struct Work {
    enum Kind { TXN, DEAD_BINDER, RELEASE_NODE, LANE_OPEN, RECLAIM_LANE } kind;
    Txn* txn;
    uint64_t value;
};

struct Thread {
    int conn = -1;
    Process* proc = nullptr;
    bool looper = false;
    bool mainLooper = false;
    bool busy = false;            // holds a piece of process work
    Txn* workTxn = nullptr;       // the sync transaction it was given as process work
    Txn* asyncTxn = nullptr;      // the one-way transaction it is running
    std::vector<Txn*> incoming;   // transactions it serves, innermost last
    std::vector<Txn*> outgoing;   // transactions it waits on, innermost last
    uint64_t laneWork = 0;        // the lane it was asked to serve, until it answers
    bool reclaimWork = false;     // it was asked to end a lane, until it answers
    std::map<Node*, uint64_t> lanes;  // its lanes as a caller, by node; 0 where none is to be made
    std::set<Node*> calledOnce;       // nodes it has made one plain call to, and has no lane to
};

struct Process {
    uint64_t token = 0;  // what its threads greet with: not inherited, not guessed
    pid_t pid = 0;
    uid_t uid = 0;
    std::map<int, Thread*> threads;
    std::map<uint32_t, Ref> refs;
    std::map<Node*, uint32_t> handleOf;
    std::map<uint64_t, Node*> nodesByPtr;
    std::deque<Work> todo;
    std::vector<Thread*> idle;
    uint32_t nextHandle = 1;
    size_t maxThreads = 15;
    size_t requested = 0;
    size_t spawned = 0;
    bool contextDeath = false;
    size_t asyncBytes = 0;  // one-way calls to it, accepted and not yet done
    size_t lanesServed = 0; // lanes to its nodes whose serving thread has not ended (see Node)
    size_t lanesHeld = 0;   // lanes its threads call on (see Node)
    bool gone = false;      // its end is being handled
    bool reclaiming = false; // asked to end a lane, until it answers
};

// A direct connection between a calling thread and a thread of a node's
// process that serves its plain calls. The driver keeps what it vouched
// for: who calls, which node, and the way back when the call moves here.
struct Lane {
    uint64_t id = 0;
    Thread* caller = nullptr;  // null once the caller's thread or its handle has gone
    Node* node = nullptr;      // while the lane opens, or while the caller holds the node
    Process* server = nullptr;
    int32_t callerPid = 0;  // as the caller's connection showed it
    uint32_t callerUid = 0;
    int callerEnd = -1;  // kept until the server has taken its end
    int serverEnd = -1;  // kept until the server's thread is given it
    int callerEndCopy = -1;  // the driver's copy of the caller's end, to end the lane when the caller goes
    bool open = false;
    // The call its server moved here that its caller has not claimed yet:
    // the transaction and the number of the call on the lane.
    uint64_t moved = 0;
    uint32_t movedCall = 0;
};

struct Txn {
    uint64_t id = 0;
    Thread* from = nullptr;  // the waiting caller; null for one-way or once it has gone
    uint64_t parent = 0;     // the transaction the caller was serving when it called
    Node* target = nullptr;
    uint32_t code = 0;
    uint32_t flags = 0;
    int32_t senderPid = 0;
    uint32_t senderUid = 0;
    std::vector<uint8_t> data;
    std::vector<uint32_t> offsets;
    // An object-free payload is sent on from the sender's message while that
    // is at hand; it is copied into `data` only if the call must wait.
    const uint8_t* borrowed = nullptr;
    size_t dataSize = 0;
    Process* asyncSpace = nullptr;  // the receiver whose one-way space it takes
    bool delivered = false;
    // A lane call moved here is its caller's only once the caller claims it
    // (see Lane::moved); until then nothing of it reaches the caller: calls
    // back to the caller's process wait in `held`, and a reply waits here,
    // translated for the caller, in `data` and `offsets`.
    uint64_t claimLane = 0;
    std::vector<uint64_t> held;
    bool replied = false;
    MsgHeader reply{};
    bool oneway() const { return (flags & android::ipc::FLAG_ONEWAY) != 0; }
    size_t bytes() const { return dataSize + offsets.size() * sizeof(uint32_t); }
    const uint8_t* payload() const { return borrowed != nullptr ? borrowed : data.data(); }
};

// Hands out the tokens that join a thread's connection to its process.
using TokenSource = std::function<uint64_t()>;
uint64_t randomToken();

class Driver {
public:
    explicit Driver(Transport& transport, TokenSource tokens = randomToken, FILE* log = stderr)
        : mTransport(transport), mTokens(std::move(tokens)), mRefusals(log) {}
    ~Driver();

    void onConnect(int conn, pid_t pid, uid_t uid);
    // `len` bytes were read; `truncated` when the message was larger than allowed.
    void onMessage(int conn, const uint8_t* buf, size_t len, bool truncated);
    void onDisconnect(int conn);

    // From now on only the process `pid`, greeting on connection `firstConn`
    // or a later one, may become the context manager; pid 0 admits no one.
    // Until the first call anyone may.
    void allowContextManager(pid_t pid, int firstConn);

    size_t processCount() const { return mProcesses.size(); }
    size_t nodeCount() const { return mNodes.size(); }
    size_t transactionCount() const { return mTxns.size(); }
    size_t laneCount() const { return mLanes.size(); }
    // What breaks the counts' invariants (see Node), or empty when they hold.
    std::string brokenInvariant() const;

private:
    struct Conn {
        pid_t pid;
        uid_t uid;
        Process* proc = nullptr;  // set on the control connection
        Thread* thread = nullptr; // set on a thread's connection
    };

    // Driver.cpp: connections and control messages
    void protocolError(int conn, const char* why);
    void sendHeader(int conn, uint32_t type, int32_t status = 0, uint64_t target = 0, uint64_t id = 0);
    void sendDeadReply(int conn, bool targetDead);
    void onHello(int conn, Conn& c, const Message& m);
    void onControl(Process* p, int conn, const Message& m);
    void onThreadMessage(Thread* t, const Message& m);
    void onTruncated(Conn& c, int conn, const MsgHeader& h);
    void decRef(Process* p, uint32_t handle);
    void requestDeath(Process* p, uint32_t handle, bool on);
    void setContextManager(Process* p, int conn, uint64_t ptr);

    // Transactions.cpp: routing, translation, the thread pool
    Txn* newTxn(Node* target, int32_t senderPid, uint32_t senderUid);
    void onTransaction(Thread* t, const Message& m);
    void route(Thread* t, Txn* txn);
    void onReply(Thread* t, const MsgHeader& h, const uint8_t* data, const uint32_t* offsets);
    MsgHeader replyFor(Process* from, Process* to, const MsgHeader& h, const uint8_t* data, const uint32_t* offsets,
                       std::vector<uint8_t>* out, std::vector<uint32_t>* objs, std::vector<uint64_t>* created,
                       bool copy = false);
    void onDone(Thread* t);
    void onLaneStarted(Thread* t, int32_t status);
    void onLaneReclaimed(Thread* t);
    void onEnterLooper(Thread* t, bool isMain);
    void onExitLooper(Thread* t);
    Node* resolveHandle(Process* p, uint32_t handle);
    bool validObjects(Process* from, const uint8_t* data, uint32_t size, const uint32_t* offsets, uint32_t n);
    void translate(Process* from, Process* to, std::vector<uint8_t>& data, const std::vector<uint32_t>& offsets,
                   std::vector<uint64_t>* created);
    uint32_t handleFor(Process* p, Node* node);
    Node* nodeFor(Process* owner, uint64_t ptr, std::vector<uint64_t>* created);
    Txn* nestedIn(Thread* caller, Process* to);
    void deliver(Thread* t, Txn* txn);
    void sendAck(int conn, const std::vector<uint64_t>& created);
    void queueWork(Process* p, Work w);
    void dispatchWork(Process* p);
    void becomeIdle(Thread* t);
    void finishTxn(Txn* txn);
    void startNextAsync(Node* node);
    void eraseOutgoing(Thread* caller, Txn* txn);
    void maybeFreeNode(Node* node);

    // Lanes.cpp: direct connections for plain calls
    void maybeOpenLane(Thread* caller, Node* node);
    size_t lanesFromProcess(const Process* server, const Process* callers) const;
    static size_t oneProcessShare(const Process* server);
    void askToReclaim(Process* server);
    void onReclaimDone(Thread* t);
    void sendLaneOpen(Thread* t, uint64_t id);
    void onLaneDone(Thread* t, int32_t status);
    bool handToCaller(Lane* lane);
    void onAwaitLane(Thread* t, const MsgHeader& h);
    void onAdoptLane(Thread* t, uint64_t id, uint32_t call);
    void moveLaneCall(Lane* lane, Thread* server, uint32_t call);

    // LaneMoves.cpp: a moved lane call until its caller claims it
    Thread* claimantOf(const Txn* txn);
    void claimMovedCall(Lane* lane, Thread* caller);
    void keepReplyForClaim(Txn* txn, Process* from, const MsgHeader& h, const uint8_t* data, const uint32_t* offsets,
                           std::vector<uint64_t>* created);
    void releaseMovedCall(Lane* lane, Process* to);
    Txn* findTxn(uint64_t id);
    void onLaneClosed(Process* p, uint64_t id);
    void detachCaller(Lane* lane);
    void eraseLane(Lane* lane);
    void lanesOfThreadGone(Thread* t);
    void lanesOfServerGone(Process* p);
    void lanesOfHandleGone(Process* p, Node* node);
    Lane* findLane(uint64_t id);

    // Death.cpp: the end of threads and processes
    void threadGone(Thread* t);
    void processGone(Process* p);
    void nodeDied(Node* node);
    void failPending(Txn* txn);
    void dropUndelivered(Txn* txn);
    void giveBackHandles(Process* to, const std::vector<uint8_t>& data, const std::vector<uint32_t>& offsets);

    Transport& mTransport;
    TokenSource mTokens;
    RefusalLog mRefusals;
    std::map<int, Conn> mConns;
    std::map<uint64_t, std::unique_ptr<Process>> mProcesses;  // by token
    std::map<pid_t, size_t> mProcessesOfPid;
    std::map<int, std::unique_ptr<Thread>> mThreads;
    std::map<uint64_t, std::unique_ptr<Node>> mNodes;
    std::map<uint64_t, std::unique_ptr<Txn>> mTxns;
    std::map<uint64_t, std::unique_ptr<Lane>> mLanes;
    Node* mContext = nullptr;
    bool mContextRestricted = false;
    pid_t mContextPid = 0;
    int mContextFirstConn = 0;
    uint64_t mNextNodeId = 1;
    uint64_t mNextTxnId = 1;
    uint64_t mNextLaneId = 1;
};

}  // namespace binderd

#endif
