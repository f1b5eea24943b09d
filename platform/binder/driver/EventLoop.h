// The driver's socket side: accepts connections, reads one message at a
// time into the Driver and writes its messages without ever blocking on a
// slow reader (each connection has its own queue, bounded).
#ifndef BINDERD_EVENTLOOP_H
#define BINDERD_EVENTLOOP_H

#include <sys/epoll.h>

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Driver.h"

namespace binderd {

class EventLoop : public Transport {
public:
    // Admits connections from this user and from `allowedUids`.
    EventLoop(int listenFd, std::set<uid_t> allowedUids);
    ~EventLoop() override;

    // Runs until `stopFd` becomes readable (a signalfd, say); returns 0, or -errno.
    int run(int stopFd);

    void send(int conn, const MsgHeader& hdr, const void* data, const uint32_t* offsets) override;
    void sendFd(int conn, const MsgHeader& hdr, int fd) override;
    void close(int conn) override;

    // Other descriptors the loop watches for input, with what to do then.
    void watchFd(int fd, std::function<void()> onReadable);
    void unwatchFd(int fd);
    // Accepts every connection waiting in the backlog now.
    void acceptPending();
    // Makes run() return -error once the current event is handled.
    void stop(int error) { mStopError = error; }
    int nextConnection() const { return mNextConn; }
    Driver& driver() { return mDriver; }

private:
    // A message that could not go at once; a header may carry a descriptor.
    struct Outgoing {
        std::vector<uint8_t> bytes;
        int fd = -1;
    };
    struct Connection {
        int fd;
        std::deque<Outgoing> out;
        size_t queued = 0;
        pid_t owner = 0;  // the peer's pid: whose budget `queued` counts against
    };

    int waitForEvents(epoll_event* events, int max);
    bool accept();
    bool refuseOne();
    bool admits(uid_t uid);
    void readFrom(int conn);
    void flush(int conn);
    void closePending();
    void watch(int conn, bool wantWrite);
    void account(Connection& c, ssize_t bytes);
    void enqueue(int conn, Outgoing msg);
    void dropQueue(Connection& c);
    static int sendQueued(int fd, const Outgoing& msg);

    const int mListenFd;
    const std::set<uid_t> mAllowedUids;
    std::set<uid_t> mRefusedUids;  // each is reported once
    int mEpoll;
    int mSpareFd;                // given up to accept and close a newcomer when out of descriptors
    bool mOutOfDescriptors = false;
    Driver mDriver;
    std::map<int, Connection> mConns;
    std::set<int> mToClose;
    std::map<int, std::function<void()>> mWatched;
    std::map<pid_t, size_t> mQueuedByOwner;  // a process's messages waiting in all its connections
    std::vector<uint8_t> mIn;
    int mNextConn = 1;
    int mStopError = 0;
};

}  // namespace binderd

#endif
