// Drives the binder driver's model with a session the input describes:
// connections come and go, and send messages that are mostly well formed
// (greetings, calls with objects, replies, death requests, the lanes' moves),
// sometimes garbage or beyond the size limit. At the end every connection
// goes; the driver must then hold no process, node, transaction or lane, and
// no descriptor of the lanes' sockets.
#include <fuzzer/FuzzedDataProvider.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <binder/Parcel.h>

#include "Driver.h"
#include "FakeTransport.h"

namespace {

using namespace android::ipc;
using android::flat_binder_object;
using koral::fuzz::FakeTransport;

constexpr size_t kSlots = 12;
constexpr int kNoConn = -1;
// Objects live at a few addresses, so that the same node comes up again.
constexpr uint64_t kObjectBase = 0x1000;
constexpr uint32_t kMaxObjects = 4;
// A few pids, so that threads join processes and a pid can come back.
constexpr pid_t kFirstPid = 100;
constexpr pid_t kPids = 4;
// Process tokens count up from 1, so that a few small ids name them.
constexpr uint64_t kTokens = 8;

constexpr std::array<uint32_t, 17> kRequestTypes = {
    HELLO_PROCESS, HELLO_THREAD, TRANSACTION, REPLY, DONE, DEC_HANDLE, REQUEST_DEATH,
    CLEAR_DEATH, ENTER_LOOPER, SET_MAX_THREADS, SET_CONTEXT_MGR, AWAIT_LANE, ADOPT_LANE, LANE_CLOSED,
    LANE_STARTED, LANE_RECLAIMED, EXIT_LOOPER};

// The lowest free descriptor: the same at the end as at the start unless one leaked.
int lowestFreeFd() {
    const int fd = dup(STDIN_FILENO);
    if (fd >= 0) close(fd);
    return fd;
}

class Session {
public:
    explicit Session(FuzzedDataProvider& in)
        : mIn(in), mDriver(mTransport, [this] { return ++mLastToken; }), mFreeFd(lowestFreeFd()) {
        mSlots.fill(kNoConn);
    }

    void prologue();
    void step();
    void checkInvariants();
    void end();

private:
    void connect(size_t slot, pid_t pid);
    void send(size_t slot, uint32_t type, uint32_t flags, uint64_t target, uint64_t id = 0, uint32_t code = 0);
    void disconnect(size_t slot);
    void nameContextManager();
    void moveLane();
    void closeRequested();
    void sendMessage(int conn, bool truncated);
    void sendGarbage(int conn);
    MsgHeader header(int conn);
    uint64_t target(uint32_t type);
    uint64_t objectAddress();
    bool rarely() { return mIn.ConsumeIntegralInRange<int>(0, 7) == 0; }
    std::vector<uint8_t> payload(MsgHeader& h);
    flat_binder_object object();

    FuzzedDataProvider& mIn;
    FakeTransport mTransport;
    binderd::Driver mDriver;
    std::array<int, kSlots> mSlots;
    int mNextConn = 1;
    uint64_t mLastToken = 0;
    const int mFreeFd;
};

// Calls need a registry, a served process and a caller: a session may
// start with up to four processes, each with a control connection and one
// pool thread, the first of them the context manager.
void Session::prologue() {
    const size_t processes = mIn.ConsumeIntegralInRange<size_t>(0, 4);
    for (size_t i = 0; i < processes; i++) {
        const size_t control = 2 * i;
        const size_t thread = control + 1;
        const pid_t pid = kFirstPid + pid_t(i);
        connect(control, pid);
        send(control, HELLO_PROCESS, 0, kProtocolVersion);
        const uint64_t token = mLastToken;
        if (i == 0) send(control, SET_CONTEXT_MGR, 0, kObjectBase);
        connect(thread, pid);
        send(thread, HELLO_THREAD, 0, kProtocolVersion, token);
        send(thread, ENTER_LOOPER, LOOPER_MAIN, 0);
    }
}

void Session::step() {
    const size_t slot = mIn.ConsumeIntegralInRange<size_t>(0, kSlots - 1);
    const int conn = mSlots[slot];
    switch (mIn.ConsumeIntegralInRange<int>(0, 11)) {
        case 0:
            connect(slot, kFirstPid + mIn.ConsumeIntegralInRange<pid_t>(0, kPids - 1));
            break;
        case 10:
            nameContextManager();
            break;
        case 11:
            moveLane();
            break;
        case 1:
            disconnect(slot);
            break;
        case 2:
            if (conn != kNoConn) sendGarbage(conn);
            break;
        case 3:
            if (conn != kNoConn) sendMessage(conn, true);
            break;
        default:
            if (conn != kNoConn) sendMessage(conn, false);
            break;
    }
    closeRequested();
}

void Session::checkInvariants() {
    const std::string broken = mDriver.brokenInvariant();
    if (broken.empty()) return;
    dprintf(STDERR_FILENO, "driver_fuzzer: %s\n", broken.c_str());
    abort();
}

void Session::end() {
    for (size_t slot = 0; slot < kSlots; slot++) {
        disconnect(slot);
        closeRequested();
    }
    if (mDriver.processCount() != 0 || mDriver.nodeCount() != 0 || mDriver.transactionCount() != 0 ||
        mDriver.laneCount() != 0 || lowestFreeFd() != mFreeFd) {
        dprintf(STDERR_FILENO,
                "driver_fuzzer: left behind %zu processes, %zu nodes, %zu transactions, %zu lanes, "
                "descriptors from %d (was %d)\n",
                mDriver.processCount(), mDriver.nodeCount(), mDriver.transactionCount(), mDriver.laneCount(),
                lowestFreeFd(), mFreeFd);
        abort();
    }
}

void Session::connect(size_t slot, pid_t pid) {
    if (mSlots[slot] != kNoConn) return;
    const int conn = mNextConn++;
    mSlots[slot] = conn;
    mDriver.onConnect(conn, pid, 1000 + uid_t(pid));
}

// binderd names the process that may be the context manager, or no one while it restarts it.
void Session::nameContextManager() {
    const bool noOne = mIn.ConsumeIntegralInRange<pid_t>(0, kPids) == 0;
    const pid_t pid = kFirstPid + mIn.ConsumeIntegralInRange<pid_t>(0, kPids - 1);
    mDriver.allowContextManager(noOne ? 0 : pid, mNextConn - mIn.ConsumeIntegralInRange<int>(0, 4));
}

// What a lane's two sides do: the thread asked to serve it takes it; when its
// call moves over to the driver, the serving side takes it over (here from the thread that was asked to serve
// the lane), and the caller, whose lane may end before or after, asks the
// driver for it; then the serving side mostly replies to the call it was given.
void Session::moveLane() {
    const uint64_t lane = mTransport.lane(mIn.ConsumeIntegral<uint8_t>());
    const FakeTransport::LaneEnds ends = mTransport.laneEnds(lane);
    auto slotOf = [&](int conn) {
        for (size_t slot = 0; slot < kSlots; slot++) {
            if (conn != 0 && mSlots[slot] == conn) return slot;
        }
        return kSlots;
    };
    const size_t server = slotOf(ends.server);
    const size_t caller = slotOf(ends.caller);
    // Not handed to a caller yet: the serving side takes it.
    if (server != kSlots && ends.caller == 0) return send(server, LANE_STARTED, 0, 0, lane);
    if (server == kSlots || caller == kSlots) return;
    const auto call = mIn.ConsumeIntegralInRange<uint32_t>(1, 3);
    const bool awaitFirst = mIn.ConsumeBool();
    const bool await = awaitFirst || mIn.ConsumeBool();
    if (awaitFirst) send(caller, AWAIT_LANE, 0, 1, lane, call);
    if (mSlots[server] != kNoConn) send(server, ADOPT_LANE, 0, 0, lane, call);
    if (!awaitFirst && await && mSlots[caller] != kNoConn) send(caller, AWAIT_LANE, 0, 1, lane, call);
    if (mSlots[server] != kNoConn && !rarely()) send(server, REPLY, 0, 0, mTransport.lastAck(ends.server));
}

// A message without payload, as the runtime sends it.
void Session::send(size_t slot, uint32_t type, uint32_t flags, uint64_t target, uint64_t id, uint32_t code) {
    MsgHeader h{};
    h.type = type;
    h.flags = flags;
    h.target = target;
    h.id = id;
    h.code = code;
    mDriver.onMessage(mSlots[slot], reinterpret_cast<const uint8_t*>(&h), sizeof h, false);
    closeRequested();
}

void Session::disconnect(size_t slot) {
    const int conn = mSlots[slot];
    if (conn == kNoConn) return;
    mSlots[slot] = kNoConn;
    mTransport.forget(conn);
    mDriver.onDisconnect(conn);
}

// What the event loop does once a message is handled: the connections the
// driver gave up go, which may make it give up more.
void Session::closeRequested() {
    for (std::vector<int> closing = mTransport.takeClosing(); !closing.empty(); closing = mTransport.takeClosing()) {
        for (int conn : closing) {
            for (size_t slot = 0; slot < kSlots; slot++) {
                if (mSlots[slot] == conn) disconnect(slot);
            }
        }
    }
}

uint64_t Session::objectAddress() { return kObjectBase * mIn.ConsumeIntegralInRange<uint64_t>(1, 4); }

// Mostly what the type calls for: the version, an object's address, a
// small handle or count; now and then any value.
uint64_t Session::target(uint32_t type) {
    if (rarely()) return mIn.ConsumeIntegral<uint64_t>();
    switch (type) {
        case HELLO_PROCESS:
        case HELLO_THREAD:
            return kProtocolVersion;
        case SET_CONTEXT_MGR:
            return objectAddress();
        case LANE_CLOSED:
            return mTransport.lane(mIn.ConsumeIntegral<uint8_t>());
        default:
            return mIn.ConsumeIntegralInRange<uint64_t>(0, 4);
    }
}

MsgHeader Session::header(int conn) {
    MsgHeader h{};
    h.type = rarely() ? mIn.ConsumeIntegral<uint32_t>()
                      : kRequestTypes[mIn.ConsumeIntegralInRange<size_t>(0, kRequestTypes.size() - 1)];
    const uint8_t flags = mIn.ConsumeIntegral<uint8_t>();
    h.flags = (flags & 1 ? FLAG_ONEWAY : 0) | (flags & 2 ? FLAG_NEED_ACK : 0) | (flags & 4 ? LOOPER_MAIN : 0) |
              (flags & 8 ? mIn.ConsumeIntegral<uint32_t>() : 0);
    h.target = target(h.type);
    // A reply mostly answers the call the thread was given last; a thread's
    // greeting names a process by its token; a lane's move, a lane the driver handed out.
    if (h.type == REPLY && !rarely()) {
        h.id = mTransport.takeCall(conn);
    } else if ((h.type == AWAIT_LANE || h.type == ADOPT_LANE) && !rarely()) {
        h.id = mTransport.lane(mIn.ConsumeIntegral<uint8_t>());
    } else {
        h.id = mIn.ConsumeIntegralInRange<uint64_t>(0, h.type == HELLO_THREAD ? kTokens : 4);
    }
    h.code = mIn.ConsumeIntegralInRange<uint32_t>(0, 3);
    h.status = mIn.ConsumeBool() ? 0 : mIn.ConsumeIntegral<int32_t>();
    h.senderPid = mIn.ConsumeIntegral<int32_t>();  // the driver must not believe these
    h.senderUid = mIn.ConsumeIntegral<uint32_t>();
    return h;
}

flat_binder_object Session::object() {
    flat_binder_object obj;
    memset(&obj, 0, sizeof obj);
    if (rarely()) {
        obj.type = mIn.ConsumeIntegral<uint32_t>();
        obj.binder = mIn.ConsumeIntegral<uint64_t>();
    } else if (mIn.ConsumeBool()) {
        obj.type = android::BINDER_TYPE_BINDER;
        obj.binder = mIn.ConsumeBool() ? objectAddress() : 0;
        obj.cookie = obj.binder;
    } else {
        obj.type = android::BINDER_TYPE_HANDLE;
        obj.handle = mIn.ConsumeIntegralInRange<uint32_t>(0, 6);
    }
    return obj;
}

// Objects one after another, mostly where they belong, then a tail of plain
// bytes; without objects, the tail is stamped.
std::vector<uint8_t> Session::payload(MsgHeader& h) {
    const uint32_t count = mIn.ConsumeIntegralInRange<uint32_t>(0, kMaxObjects);
    const size_t tail = mIn.ConsumeIntegralInRange<size_t>(0, 16);
    std::vector<uint8_t> data(count * sizeof(flat_binder_object) + tail, 0);
    std::vector<uint32_t> offsets;
    for (uint32_t i = 0; i < count; i++) {
        const flat_binder_object obj = object();
        const uint32_t at = uint32_t(i * sizeof obj);
        memcpy(data.data() + at, &obj, sizeof obj);
        offsets.push_back(rarely() ? mIn.ConsumeIntegral<uint32_t>() % data.size() : at);
    }
    const std::vector<uint8_t> extra = mIn.ConsumeBytes<uint8_t>(tail);
    std::copy(extra.begin(), extra.end(), data.begin() + count * sizeof(flat_binder_object));
    if (count == 0) koral::fuzz::stampPayload(data);
    h.dataSize = uint32_t(data.size());
    h.objectCount = count;
    std::vector<uint8_t> wire(sizeof h + payloadSize(h.dataSize, h.objectCount), 0);
    memcpy(wire.data(), &h, sizeof h);
    std::copy(data.begin(), data.end(), wire.begin() + sizeof h);
    if (!offsets.empty()) {
        memcpy(wire.data() + sizeof h + pad4(data.size()), offsets.data(), offsets.size() * sizeof(uint32_t));
    }
    return wire;
}

// A well-formed message; a truncated one is what the event loop hands on
// for a message beyond the limit: the header and a full buffer.
void Session::sendMessage(int conn, bool truncated) {
    MsgHeader h = header(conn);
    std::vector<uint8_t> wire = payload(h);
    if (truncated) {
        h.dataSize = uint32_t(kMaxPayload) + mIn.ConsumeIntegralInRange<uint32_t>(1, 64);
        memcpy(wire.data(), &h, sizeof h);
        wire.resize(kMaxMessage);
    }
    mDriver.onMessage(conn, wire.data(), wire.size(), truncated);
}

void Session::sendGarbage(int conn) {
    const std::vector<uint8_t> bytes = mIn.ConsumeBytes<uint8_t>(mIn.ConsumeIntegralInRange<size_t>(0, 160));
    const bool truncated = mIn.ConsumeIntegralInRange<int>(0, 3) == 0;
    mDriver.onMessage(conn, bytes.data(), bytes.size(), truncated);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The driver explains each connection it closes, through stdio's stderr:
    // that stream goes nowhere, while descriptor 2 stays for the fuzzer's
    // and the sanitizers' reports and for ours.
    FILE* quiet = fopen("/dev/null", "w");
    if (quiet == nullptr) abort();
    stderr = quiet;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    Session session(in);
    session.prologue();
    while (in.remaining_bytes() > 0) {
        session.step();
        session.checkInvariants();
    }
    session.end();
    return 0;
}
