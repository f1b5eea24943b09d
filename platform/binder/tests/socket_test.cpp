// One message per record: a record longer than the buffer is refused, not
// cut, and a descriptor nobody asked for does not stay behind.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "Socket.h"

using namespace android;

namespace {

int openDescriptors() {
    const std::filesystem::directory_iterator dir("/proc/self/fd");
    return int(std::distance(std::filesystem::begin(dir), std::filesystem::end(dir)));
}

class SocketPair : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends)); }
    void TearDown() override {
        close(ends[0]);
        close(ends[1]);
    }
    int ends[2] = {-1, -1};
};

// With and without a place for a descriptor: a record that fits comes whole,
// a longer one is refused and gone, and the next one comes whole.
TEST_F(SocketPair, ARecordLongerThanTheBufferIsRefusedAndTheNextComesWhole) {
    constexpr size_t kCap = 64;
    for (const bool takesFd : {false, true}) {
        SCOPED_TRACE(takesFd ? "with a place for a descriptor" : "without");
        const struct {
            size_t length;
            ssize_t received;
        } records[] = {{kCap, ssize_t(kCap)}, {kCap + 1, -EMSGSIZE}, {4 * kCap, -EMSGSIZE}, {1, 1}};
        for (const auto& r : records) {
            const std::vector<uint8_t> out(r.length, uint8_t(r.length));
            ASSERT_EQ(ssize_t(r.length), send(ends[0], out.data(), out.size(), 0));
        }
        for (const auto& r : records) {
            std::vector<uint8_t> in(kCap + 8, 0);
            int passed = -2;
            EXPECT_EQ(r.received, ipc::receiveMessage(ends[1], in.data(), kCap, MSG_DONTWAIT, takesFd ? &passed : nullptr))
                << r.length << " bytes";
            if (r.received > 0) {
                EXPECT_EQ(uint8_t(r.length), in[size_t(r.received) - 1]);
            }
            EXPECT_EQ(0, in[kCap]) << "written beyond the buffer";
            if (takesFd) {
                EXPECT_EQ(-1, passed);
            }
        }
    }
}

// A descriptor that comes with a message read without a place for one is
// closed, not left open in the receiver.
TEST_F(SocketPair, ADescriptorNobodyAskedForIsNotKept) {
    const int before = openDescriptors();
    const int sent = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(sent, 0);
    ASSERT_EQ(0, ipc::sendHeaderWithFd(ends[0], ipc::makeHeader(ipc::DONE), sent));
    close(sent);
    uint8_t in[sizeof(ipc::MsgHeader)];
    EXPECT_EQ(ssize_t(sizeof in), ipc::receiveMessage(ends[1], in, sizeof in));
    EXPECT_EQ(before, openDescriptors());
}

}  // namespace
