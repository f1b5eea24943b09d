/*
 * Exchanges single protocol messages with the driver, without the runtime's usual layers. A
 * RawPeer owns one connection and its receive buffer; a RawProcess ties two of them together
 * through the token that the driver gives to the first. The area functions work on a lane
 * descriptor that stays the caller's.
 */
#include "RawPeer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Socket.h"

namespace koral::test {

using namespace android;

RawPeer::RawPeer(const std::string& path) : mFd(ipc::connectToDriver(path)), mIn(ipc::kMaxMessage) {
    // Bounds each receive, so a silent driver gives a test an empty header and not an endless
    // wait.
    const timeval tv{kReceiveTimeoutSeconds, 0};
    if (mFd >= 0) setsockopt(mFd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

RawPeer::~RawPeer() {
    if (mFd >= 0) close(mFd);
}

// MSG_NOSIGNAL turns a closed connection into a failed assertion; SIGPIPE would end the test
// program.
void RawPeer::sendBytes(const void* data, size_t len) { ASSERT_GE(::send(mFd, data, len, MSG_NOSIGNAL), 0); }

void RawPeer::sendHeader(uint32_t type, uint64_t target, uint32_t flags, uint32_t code, uint64_t id) {
    ASSERT_EQ(0, ipc::sendMessage(mFd, ipc::makeHeader(type, target, flags, code, id), nullptr, nullptr));
}

int RawPeer::sendWithData(ipc::MsgHeader h, size_t size) {
    h.dataSize = static_cast<uint32_t>(size);
    const std::vector<uint8_t> data(size, 0x5a);
    return ipc::sendMessage(mFd, h, data.data(), nullptr);
}

ipc::MsgHeader RawPeer::nextHeader() {
    const ssize_t n = ipc::receiveMessage(mFd, mIn.data(), mIn.size());
    // Kept before parsing, so that lastReceive can tell a closed connection or a time-out from a
    // message that does not parse, though all three return an empty header.
    mLast = n;
    ipc::Message m;
    if (n > 0 && ipc::parseMessage(mIn.data(), size_t(n), &m)) return m.hdr;
    return ipc::MsgHeader{};
}

RawProcess::RawProcess(const std::string& path) : control(path), thread(path) {
    control.sendHeader(ipc::HELLO_PROCESS, ipc::kProtocolVersion);
    const ipc::MsgHeader ack = control.nextHeader();
    EXPECT_EQ(uint32_t(ipc::ACK), ack.type);
    // The thread's greeting carries this token, so the control connection has to be acknowledged
    // first.
    token = ack.id;
    thread.sendHeader(ipc::HELLO_THREAD, ipc::kProtocolVersion, 0, 0, token);
    EXPECT_EQ(uint32_t(ipc::ACK), thread.next());
}

RawContextManager::RawContextManager(const std::string& path) : RawProcess(path) {
    control.sendHeader(ipc::SET_CONTEXT_MGR, kObject);
    EXPECT_EQ(0, control.nextHeader().status);
    control.sendHeader(ipc::SET_MAX_THREADS, 0);  // no requests for more threads in between
    thread.sendHeader(ipc::ENTER_LOOPER, 0, ipc::LOOPER_MAIN);
}

int handMadeArea(size_t size, int seals, const void* head, size_t headLen) {
    const int fd = memfd_create("hand-made-area", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    // The seals come last, because a seal against writing or resizing would refuse the steps
    // before it.
    if (fd < 0 || ftruncate(fd, off_t(size)) != 0 || pwrite(fd, head, headLen, 0) != ssize_t(headLen) ||
        (seals != 0 && fcntl(fd, F_ADD_SEALS, seals) != 0)) {
        if (fd >= 0) close(fd);
        return -1;
    }
    return fd;
}

int sendArea(int lane, int fd) {
    const ipc::MsgHeader hdr = ipc::makeHeader(ipc::LANE_AREA);
    const int err = ipc::sendMessage(lane, hdr, nullptr, nullptr);
    return err != 0 || fd < 0 ? err : ipc::sendHeaderWithFd(lane, hdr, fd);
}

int sendHandMadeArea(int lane, size_t size, int seals, const void* head, size_t headLen) {
    const int fd = handMadeArea(size, seals, head, headLen);
    if (fd < 0) return -1;
    const int err = sendArea(lane, fd);
    close(fd);
    return err;
}

}  // namespace koral::test
