// A service written by hand against the driver, serving a client of the
// runtime, that tries to answer for calls it was never sent: neither the
// driver nor the client may let an answer reach any call but the one it
// answers.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <binder/Binder.h>
#include <binder/IPCThreadState.h>
#include <binder/IServiceManager.h>
#include <binder/Parcel.h>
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

constexpr uint64_t kHostileObject = 0x6600;
constexpr int32_t kAnswer = 42;
constexpr int kLaneDeadlineMs = 5000;

std::vector<uint8_t> objectFor(uint64_t ptr) {
    flat_binder_object obj{};
    obj.type = BINDER_TYPE_BINDER;
    obj.binder = ptr;
    obj.cookie = ptr;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&obj);
    return {bytes, bytes + sizeof obj};
}

// The driver's next message on `fd`, with a socket it passed; false when it closed or said nothing.
bool receive(int fd, std::vector<uint8_t>* buf, ipc::Message* msg, int* passed = nullptr) {
    const ssize_t n = ipc::receiveMessage(fd, buf->data(), buf->size(), 0, passed);
    return n > 0 && ipc::parseMessage(buf->data(), size_t(n), msg);
}

// Answers lane call `call` with `value`, as a serving thread does.
void answerOnLane(int lane, uint64_t call, int32_t value) {
    ipc::MsgHeader h = ipc::makeHeader(ipc::REPLY_DELIVERED, 0, 0, 0, call);
    h.dataSize = sizeof value;
    ipc::sendMessage(lane, h, &value, nullptr);
}

// A process that registers one object under a name and serves it on one
// thread by hand: every call through the driver gets an empty reply, a lane
// it is offered is taken, and a call on that lane is answered with kAnswer
// unless the test has its own answer. Once the test has what it needs it
// stops serving, and sends what a hostile service would.
class HandServedService {
public:
    HandServedService(const std::string& socket, const std::string& name) : mPeer(socket), mIn(ipc::kMaxMessage) {
        mPeer.control.sendHeader(ipc::SET_MAX_THREADS, 1);
        mPeer.thread.sendHeader(ipc::ENTER_LOOPER, 0, ipc::LOOPER_MAIN);
        registered = addService(name);
    }
    ~HandServedService() {
        stop();
        if (mLane >= 0) close(mLane);
    }

    // Serves until stop().
    void serveInBackground(std::function<void(int lane, const ipc::MsgHeader&)> onLaneCall = nullptr) {
        mOnLaneCall = std::move(onLaneCall);
        mServer = std::thread([this] { serve(); });
    }
    void stop() {
        mStop = true;
        if (mServer.joinable()) mServer.join();
    }

    int threadFd() { return mPeer.thread.fd(); }
    uint64_t laneId() const { return mLaneId; }
    uint32_t lastLaneCall() const { return mLastCall; }
    int laneCallsServed() const { return mLaneCalls; }
    ipc::MsgHeader next() { return mPeer.thread.nextHeader(); }
    int send(ipc::MsgHeader h, const std::vector<uint8_t>& data, const std::vector<uint32_t>& offsets) {
        h.dataSize = static_cast<uint32_t>(data.size());
        h.objectCount = static_cast<uint32_t>(offsets.size());
        return ipc::sendMessage(threadFd(), h, data.data(), offsets.data());
    }

    bool registered = false;

private:
    bool addService(const std::string& name) {
        Parcel head;
        head.writeInterfaceToken(IServiceManager::descriptor);
        head.writeString16(String16(name.c_str()));
        std::vector<uint8_t> data(head.data(), head.data() + head.dataSize());
        const std::vector<uint32_t> offsets{static_cast<uint32_t>(data.size())};
        const std::vector<uint8_t> obj = objectFor(kHostileObject);
        data.insert(data.end(), obj.begin(), obj.end());
        data.insert(data.end(), 4, 0);  // allowIsolated
        if (send(ipc::makeHeader(ipc::TRANSACTION, 0, 0, IServiceManager::ADD_SERVICE_TRANSACTION), data, offsets) !=
            0) {
            return false;
        }
        for (ipc::MsgHeader h = next(); h.type != 0; h = next()) {
            if (h.type == ipc::REPLY_DELIVERED) return h.status == 0;
        }
        return false;
    }

    void serve() {
        while (!mStop) {
            pollfd fds[2] = {{threadFd(), POLLIN, 0}, {mLane, POLLIN, 0}};
            if (poll(fds, mLane >= 0 ? 2 : 1, 50) <= 0) continue;
            if (fds[0].revents != 0 && !onDriverMessage()) return;
            if (mLane >= 0 && fds[1].revents != 0 && !onLaneMessage()) return;
        }
    }

    bool onDriverMessage() {
        ipc::Message m;
        int passed = -1;
        if (!receive(threadFd(), &mIn, &m, &passed)) return false;
        if (m.hdr.type == ipc::INCOMING && (m.hdr.flags & ipc::FLAG_ONEWAY) == 0) {
            return send(ipc::makeHeader(ipc::REPLY, 0, 0, 0, m.hdr.id), {}, {}) == 0;
        }
        if (m.hdr.type == ipc::LANE_OPEN && passed >= 0) {
            mLane = passed;
            mLaneId = m.hdr.id;
            return send(ipc::makeHeader(ipc::LANE_STARTED, 0, 0, 0, m.hdr.id), {}, {}) == 0;
        }
        if (passed >= 0) close(passed);
        return true;
    }

    bool onLaneMessage() {
        ipc::Message m;
        if (!receive(mLane, &mIn, &m) || m.hdr.type != ipc::TRANSACTION) return false;
        mLastCall = static_cast<uint32_t>(m.hdr.id);
        mLaneCalls++;  // before the answer, which the caller may count on
        if (mOnLaneCall) {
            mOnLaneCall(mLane, m.hdr);
        } else {
            answerOnLane(mLane, m.hdr.id, kAnswer);
        }
        return true;
    }

    RawProcess mPeer;
    std::vector<uint8_t> mIn;
    std::thread mServer;
    std::atomic<bool> mStop{false};
    std::function<void(int, const ipc::MsgHeader&)> mOnLaneCall;
    int mLane = -1;
    std::atomic<uint64_t> mLaneId{0};
    std::atomic<uint32_t> mLastCall{0};
    std::atomic<int> mLaneCalls{0};
};

sp<IBinder> lookup(const std::string& name) { return defaultServiceManager()->checkService(String16(name.c_str())); }

// Calls `svc` until `served` calls have come on its lane (or the deadline);
// the status of the last call and the value it answered.
status_t callUntilLaneCalls(const sp<IBinder>& svc, const HandServedService& raw, int served, int32_t* value) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLaneDeadlineMs);
    status_t err = NO_ERROR;
    while (err == NO_ERROR && raw.laneCallsServed() < served && std::chrono::steady_clock::now() < until) {
        Parcel data, reply;
        err = svc->transact(IBinder::FIRST_CALL_TRANSACTION, data, &reply);
        *value = reply.readInt32();
    }
    return err;
}

class HostileServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        victimPid = startTestService("hostile.victim");
        ASSERT_GT(victimPid, 0);
        victim = lookup("hostile.victim");
        ASSERT_NE(nullptr, victim);
    }
    void TearDown() override {
        if (victimPid > 0) {
            kill(victimPid, SIGKILL);
            waitChild(victimPid);
        }
    }

    BinderWorld world;
    pid_t victimPid = -1;
    sp<IBinder> victim;
};

// What a hostile service sends, once its client has a lane to it and is
// idle, to have its own object taken as the answer to the client's next
// call elsewhere.
struct Misdeed {
    const char* name;
    std::function<void(HandServedService&)> send;
};

// Adopts lane call `call` and, if the driver lets it, answers it with its own object.
void adoptAndReplyWithItself(HandServedService& raw, uint32_t call) {
    raw.send(ipc::makeHeader(ipc::ADOPT_LANE, 0, 0, call, raw.laneId()), {}, {});
    const ipc::MsgHeader ack = raw.next();
    ASSERT_EQ(uint32_t(ipc::ACK), ack.type);
    if (ack.status != 0) return;
    raw.send(ipc::makeHeader(ipc::REPLY, 0, ipc::FLAG_NEED_ACK, 0, ack.id), objectFor(kHostileObject), {0});
    EXPECT_EQ(uint32_t(ipc::TRANSACTION_COMPLETE), raw.next().type) << "the reply was taken";
}

TEST_F(HostileServiceTest, AServiceAnswersNoCallButTheOneItServes) {
    const Misdeed misdeeds[] = {
            {"adopting a call never sent",
             [](HandServedService& raw) { adoptAndReplyWithItself(raw, raw.lastLaneCall() + 5); }},
            {"adopting a call already answered",
             [](HandServedService& raw) { adoptAndReplyWithItself(raw, raw.lastLaneCall()); }},
            {"replying to a transaction it does not serve",
             [](HandServedService& raw) {
                 for (uint64_t id = 1; id < 64; id++) {
                     raw.send(ipc::makeHeader(ipc::REPLY, 0, 0, 0, id), objectFor(kHostileObject), {0});
                 }
             }},
    };
    int n = 0;
    for (const Misdeed& m : misdeeds) {
        SCOPED_TRACE(m.name);
        const std::string name = "hostile.service." + std::to_string(n++);
        HandServedService raw(world.socketPath(), name);
        ASSERT_TRUE(raw.registered);
        raw.serveInBackground();
        // One thread of the client, so that the lane is that thread's.
        std::thread([&] {
            const sp<IBinder> hostile = lookup(name);
            ASSERT_NE(nullptr, hostile);
            int32_t value = 0;
            ASSERT_EQ(NO_ERROR, callUntilLaneCalls(hostile, raw, 2, &value));
            ASSERT_GE(raw.laneCallsServed(), 2) << "no lane within " << kLaneDeadlineMs << " ms";
            EXPECT_EQ(kAnswer, value);
            raw.stop();
            m.send(raw);
            const sp<IBinder> again = lookup("hostile.victim");
            EXPECT_EQ(victim.get(), again.get()) << "the lookup took another answer";
            EXPECT_TRUE(addsUp(victim));
        }).join();
    }
}

// An answer on a lane names its call: one for an earlier call is not taken.
TEST_F(HostileServiceTest, ALaneCallerTakesOnlyTheAnswerToItsCall) {
    HandServedService raw(world.socketPath(), "hostile.numbers");
    ASSERT_TRUE(raw.registered);
    constexpr int32_t kStale = 7;
    raw.serveInBackground([](int lane, const ipc::MsgHeader& call) {
        answerOnLane(lane, call.id - 1, kStale);
        answerOnLane(lane, call.id, kAnswer);
    });
    std::thread([&] {
        const sp<IBinder> svc = lookup("hostile.numbers");
        ASSERT_NE(nullptr, svc);
        int32_t value = 0;
        ASSERT_EQ(NO_ERROR, callUntilLaneCalls(svc, raw, 1, &value));
        ASSERT_GE(raw.laneCallsServed(), 1) << "no lane within " << kLaneDeadlineMs << " ms";
        EXPECT_EQ(kAnswer, value);
        Parcel data, reply;
        ASSERT_EQ(NO_ERROR, svc->transact(IBinder::FIRST_CALL_TRANSACTION, data, &reply));
        EXPECT_EQ(kAnswer, reply.readInt32()) << "the second call took the first's second answer";
    }).join();
}

// Answers lane call `call` with kAnswer in an area of `areaSize` bytes with
// `seals`, saying the answer holds `said` bytes; no area is sent for size 0.
void answerInArea(int lane, uint64_t call, size_t areaSize, int seals, size_t said) {
    if (areaSize > 0 && sendHandMadeArea(lane, areaSize, seals, &kAnswer, sizeof kAnswer) != 0) return;
    ipc::MsgHeader h = ipc::makeHeader(ipc::REPLY_DELIVERED, 0, ipc::FLAG_IN_AREA, 0, call);
    h.dataSize = static_cast<uint32_t>(said);
    ipc::sendHeader(lane, h);
}

// A service that lies about where its answer lies gets no byte of it read:
// the call fails, the caller keeps no view of the area, and its next calls
// go on. The sound area shows that the lie, not the answer, is refused. One
// answer of each lies.
TEST_F(HostileServiceTest, AnAnswerInALyingAreaIsNotRead) {
    constexpr int kSealed = F_SEAL_SHRINK | F_SEAL_GROW;
    const struct {
        const char* name;
        size_t areaSize;
        int seals;
        size_t said;
        bool taken;
    } lies[] = {
        {"a sound area", ipc::kLaneAreaSize, kSealed, sizeof kAnswer, true},
        {"an answer in an area never sent", 0, 0, sizeof kAnswer, false},
        {"an area that can shrink", ipc::kLaneAreaSize, F_SEAL_GROW, sizeof kAnswer, false},
        {"an area too small", ipc::kLaneAreaSize / 2, kSealed, sizeof kAnswer, false},
        {"an answer beyond the area", ipc::kLaneAreaSize, kSealed, ipc::kLaneAreaSize + 4, false},
    };
    int n = 0;
    for (const auto& lie : lies) {
        SCOPED_TRACE(lie.name);
        const std::string name = "hostile.area." + std::to_string(n++);
        HandServedService raw(world.socketPath(), name);
        ASSERT_TRUE(raw.registered);
        std::atomic<bool> lying{false};
        raw.serveInBackground([&](int lane, const ipc::MsgHeader& call) {
            if (lying.exchange(false)) {
                answerInArea(lane, call.id, lie.areaSize, lie.seals, lie.said);
            } else {
                answerOnLane(lane, call.id, kAnswer);
            }
        });
        std::thread([&] {
            const sp<IBinder> hostile = lookup(name);
            ASSERT_NE(nullptr, hostile);
            int32_t value = 0;
            ASSERT_EQ(NO_ERROR, callUntilLaneCalls(hostile, raw, 2, &value));
            ASSERT_GE(raw.laneCallsServed(), 2) << "no lane within " << kLaneDeadlineMs << " ms";
            lying = true;
            Parcel data, reply;
            const status_t err = hostile->transact(IBinder::FIRST_CALL_TRANSACTION, data, &reply);
            if (lie.taken) {
                EXPECT_EQ(NO_ERROR, err);
                EXPECT_EQ(kAnswer, reply.readInt32());
            } else {
                EXPECT_NE(NO_ERROR, err);
                EXPECT_EQ(0u, reply.dataSize());
            }
            Parcel again, none;
            EXPECT_EQ(NO_ERROR, hostile->transact(IBinder::FIRST_CALL_TRANSACTION, again, &none))
                << "the next call, through the driver or on the lane";
        }).join();
        EXPECT_TRUE(addsUp(victim));
    }
}

}  // namespace
