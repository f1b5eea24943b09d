/*
 * Speaks the driver's protocol directly over its socket, reading replies only when next() is
 * called. A FloodProcess opens with HELLO_PROCESS on its control connection and keeps the id from
 * the ACK as its token. addThread() then presents that token in HELLO_THREAD on a new connection.
 */
#include "FloodPeer.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "Socket.h"

namespace koral::bench {

using namespace android::ipc;

FloodConnection::FloodConnection(const std::string& path) : mFd(connectToDriver(path)), mIn(kMaxMessage) {
    setTimeout(10);
}

void FloodConnection::setTimeout(int seconds) {
    const timeval tv{seconds, 0};
    if (mFd >= 0) setsockopt(mFd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

FloodConnection::~FloodConnection() {
    if (mFd >= 0) close(mFd);
}

bool FloodConnection::send(MsgHeader h, size_t size) {
    // One block is shared by all sends. It holds kMaxPayload bytes, so size must not be larger.
    static const std::vector<uint8_t> filler(kMaxPayload, 0x5a);
    h.dataSize = static_cast<uint32_t>(size);
    return mFd >= 0 && sendMessage(mFd, h, filler.data(), nullptr) == 0;
}

MsgHeader FloodConnection::next() {
    Message m;
    const ssize_t n = mFd >= 0 ? receiveMessage(mFd, mIn.data(), mIn.size()) : -1;
    if (n > 0 && parseMessage(mIn.data(), size_t(n), &m)) return m.hdr;
    return MsgHeader{};
}

FloodProcess::FloodProcess(const std::string& path) : control(path), mPath(path) {
    control.send(makeHeader(HELLO_PROCESS, kProtocolVersion));
    const MsgHeader ack = control.next();
    mToken = ack.type == ACK ? ack.id : 0;
}

FloodProcess::~FloodProcess() {
    for (FloodConnection* t : threads) delete t;
}

bool FloodProcess::addThread() {
    auto* t = new FloodConnection(mPath);
    // Stored before the handshake, so the destructor frees the connection even when the driver
    // refuses it.
    threads.push_back(t);
    return t->send(makeHeader(HELLO_THREAD, kProtocolVersion, 0, 0, mToken)) && t->next().type == ACK;
}

bool FloodProcess::becomeContextManager() {
    if (!control.send(makeHeader(SET_CONTEXT_MGR, 0x7000)) || control.next().status != 0) return false;
    control.send(makeHeader(SET_MAX_THREADS, 0));
    // threads[0] is the connection just added only if no thread was added earlier.
    return addThread() && threads[0]->send(makeHeader(ENTER_LOOPER, 0, LOOPER_MAIN));
}

}  // namespace koral::bench
