// What one process can make binderd hold: one-way calls queued for a busy
// receiver, replies it does not read, thread connections.
#include <errno.h>

#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <utils/Errors.h>

#include "BinderWorld.h"
#include "RawPeer.h"

using namespace android;
using namespace koral::test;

namespace {

constexpr size_t kAsyncSpace = 512 * 1024;
constexpr uint32_t kOneWay = ipc::FLAG_ONEWAY | ipc::FLAG_NEED_ACK;

class ResourceBounds : public ::testing::Test {
protected:
    BinderWorld world{BinderWorld::Start::DriverOnly};
    RawContextManager receiver{world.socketPath()};
    RawProcess sender{world.socketPath()};
};

// The receiver takes the first call and never finishes it: the rest queue.
TEST_F(ResourceBounds, OneWayCallsToABusyReceiverAreRefusedPastItsSpace) {
    constexpr size_t kCall = 64 * 1024;
    size_t accepted = 0;
    ipc::MsgHeader answer{};
    for (int i = 0; i < 100; i++) {
        ASSERT_EQ(0, sender.thread.sendTransaction(0, 1, kOneWay, kCall));
        answer = sender.thread.nextHeader();
        if (answer.type != ipc::TRANSACTION_COMPLETE) break;
        accepted++;
    }
    EXPECT_EQ(kAsyncSpace / kCall, accepted);
    EXPECT_EQ(uint32_t(ipc::FAILED_REPLY), answer.type);
    EXPECT_EQ(FAILED_TRANSACTION, answer.status);

    // Once the receiver finishes one, there is room for one more.
    const ipc::MsgHeader first = receiver.thread.nextHeader();
    ASSERT_EQ(uint32_t(ipc::INCOMING), first.type);
    receiver.thread.sendHeader(ipc::DONE, 0, 0, 0, first.id);
    ASSERT_EQ(uint32_t(ipc::INCOMING), receiver.thread.next()) << "the next one starts once the first is done";
    ASSERT_EQ(0, sender.thread.sendTransaction(0, 1, kOneWay, kCall));
    EXPECT_EQ(uint32_t(ipc::TRANSACTION_COMPLETE), sender.thread.next());
}

// Replies the caller's threads never read add up per process, not per
// connection: past 32 MiB in all the driver drops a connection.
TEST_F(ResourceBounds, UnreadRepliesAreBoundedPerProcess) {
    constexpr size_t kReply = 120 * 1024;
    constexpr int kThreads = 4, kCalls = 400;  // 12 MiB per connection, 48 MiB in all
    std::vector<std::unique_ptr<RawPeer>> threads;
    for (int i = 0; i < kThreads; i++) {
        threads.push_back(std::make_unique<RawPeer>(world.socketPath()));
        threads.back()->sendHeader(ipc::HELLO_THREAD, ipc::kProtocolVersion, 0, 0, sender.token);
        ASSERT_EQ(uint32_t(ipc::ACK), threads.back()->next());
    }
    int calls = 0;
    for (; calls < kCalls; calls++) {
        if (threads[calls % kThreads]->sendTransaction(0, 1, 0, 0) != 0) break;
        const ipc::MsgHeader in = receiver.thread.nextHeader();
        if (in.type != ipc::INCOMING) break;  // the driver dropped the caller first
        // Acknowledged once the reply was handed on: the next call follows it.
        ASSERT_EQ(0, receiver.thread.sendWithData(ipc::makeHeader(ipc::REPLY, 0, ipc::FLAG_NEED_ACK, 0, in.id),
                                                  kReply));
        ASSERT_EQ(uint32_t(ipc::TRANSACTION_COMPLETE), receiver.thread.next());
    }
    EXPECT_LT(calls, kCalls) << "no connection was dropped";
    EXPECT_GT(size_t(calls) * kReply, size_t(16) << 20) << "dropped well before the bound";
}

TEST_F(ResourceBounds, ThreadConnectionsOfAProcessAreCapped) {
    constexpr int kPoolMax = 15, kCallers = 64;
    std::vector<std::unique_ptr<RawPeer>> threads;
    int joined = 1;  // the fixture's own thread
    for (; joined < kPoolMax + kCallers + 10; joined++) {
        threads.push_back(std::make_unique<RawPeer>(world.socketPath()));
        threads.back()->sendHeader(ipc::HELLO_THREAD, ipc::kProtocolVersion, 0, 0, sender.token);
        if (threads.back()->next() != ipc::ACK) break;
    }
    EXPECT_EQ(kPoolMax + kCallers, joined);
}

}  // namespace
