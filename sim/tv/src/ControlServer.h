// The listening end of the control socket. It never blocks: every client
// has its own buffers, so a slow or silent one holds up nobody, and it is
// dropped when its line has not come within a bounded time, or when a new
// client needs its place.
#ifndef TVSIM_CONTROLSERVER_H
#define TVSIM_CONTROLSERVER_H

#include <poll.h>
#include <stdint.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tvsim {

class ControlServer {
public:
    // Handles one line of client `client`: true with `answer` set to answer now,
    // false to answer later through answer().
    using Handler = std::function<bool(uint64_t client, const std::string& line, std::string& answer)>;

    ~ControlServer();

    // Listens at `path` (a stale socket file there is replaced, a live one is
    // an error). False, with `error` set, on failure.
    bool listenAt(const std::string& path, std::string& error);
    int fd() const { return mFd; }

    // The descriptors to poll: the listening socket first, then the clients.
    std::vector<pollfd> pollSet() const;
    // Milliseconds until the next client's time is up (-1: none).
    int nextTimeoutMs() const;
    // Accepts, reads and writes what `ready` (a pollSet after poll) says may
    // go on, hands complete lines to `handle`, and drops clients whose time is up.
    void serve(const std::vector<pollfd>& ready, const Handler& handle);
    // The late answer to a client's line; nothing if the client has gone.
    void answer(uint64_t client, const std::string& text);

private:
    struct Client {
        int fd = -1;
        std::string in;
        std::string out;
        bool lineDone = false;
        int64_t lastInputMs = 0;
        int64_t deadlineMs = 0;
    };

    void accept();
    // Answers and drops the client other than `newcomer` that has sent nothing
    // for longest among those still sending; false when there is none.
    bool dropLongestIdle(uint64_t newcomer);
    void read(Client& client, uint64_t id, const Handler& handle);
    void write(Client& client);
    void queue(Client& client, const std::string& text);
    void close(uint64_t id);

    int mFd = -1;
    std::string mPath;
    uint64_t mNextId = 1;
    std::map<uint64_t, Client> mClients;
};

}  // namespace tvsim

#endif
