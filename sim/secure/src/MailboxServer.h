// The mailbox socket: accepts clients (one connection per client thread),
// answers class queries and control requests, and carries requests to the
// secure world and its replies back to the connection that sent the request,
// at once or after a scripted delay. A client that goes away mid-exchange
// takes its pending replies with it. Each client process may hold at most
// kMaxConnectionsPerClient links; when descriptors run out, a new client is
// accepted and closed at once, so the listening socket never stays readable.
#ifndef SECURESIM_MAILBOXSERVER_H
#define SECURESIM_MAILBOXSERVER_H

#include "SecureWorld.h"

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace securesim {

class MailboxServer {
public:
    static constexpr std::size_t kMaxConnectionsPerClient = 64;

    using LiveState = std::function<nlohmann::json()>;

    MailboxServer(SecureWorld &world, LiveState live, bool verbose)
        : mWorld(world), mLive(std::move(live)), mVerbose(verbose), mFrame(new std::uint8_t[kMaxFrame])
    {
    }
    ~MailboxServer();

    bool listen(const std::string &path, std::string &error);
    // Serves until `stopFd` becomes readable.
    void run(int stopFd);
    std::size_t connections() const { return mConns.size(); }
    std::size_t openExchanges() const { return mPending.size(); }

private:
    using Clock = std::chrono::steady_clock;
    struct Conn {
        int fd;
        pid_t pid;
    };
    struct Pending {
        std::uint64_t conn;
        bool timed;
        Clock::time_point due;
        Decision decision;
    };

    void accept();
    void turnAwayOne();
    std::size_t connectionsOf(pid_t pid) const;
    void serve(std::uint64_t id);
    void drop(std::uint64_t id);
    void onFrame(std::uint64_t id, const std::uint8_t *frame, std::size_t len);
    void onMessage(std::uint64_t id, const std::uint8_t *payload);
    void sendFrame(std::uint64_t id, FrameKind kind, const void *payload, std::size_t len);
    void releaseDue();
    int pollTimeoutMs() const;

    SecureWorld &mWorld;
    LiveState mLive;
    bool mVerbose;
    int mListenFd = -1;
    int mSpareFd = -1;  // given up to accept a client when no descriptor is left
    std::string mPath;
    std::uint64_t mNextId = 1;
    std::map<std::uint64_t, Conn> mConns;
    std::vector<Pending> mPending;
    // Receive buffer of the largest frame, made once and never cleared: only the
    // bytes a frame brings are read.
    std::unique_ptr<std::uint8_t[]> mFrame;
};

}  // namespace securesim

#endif
