/*
 * Serves one-line requests over a Unix socket without blocking, as part of its owner's poll loop.
 * The owner calls listenAt() once, then on each pass polls what pollSet() returns, for at most
 * nextTimeoutMs(), and gives the result to serve(). A connection becomes an entry in mClients:
 * read() collects its line and calls the handler, queue() stores the answer, and write() sends it
 * and closes the descriptor. When the handler returns false, the entry waits until answer() is
 * called with its id or its deadline passes.
 */
#include "ControlServer.h"

#include <errno.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <tvsim/ControlClient.h>

#include "TvState.h"

namespace tvsim {

namespace {

// A client has this long to send its line and take its answer.
constexpr int kClientTimeMs = 10000;
constexpr size_t kMaxLine = 4096;
// At most this many clients at once; a new one beyond it takes the place of
// the one that has sent nothing for longest.
constexpr size_t kMaxClients = 64;

bool someoneListens(const std::string& path) {
    std::string answer, error;
    return sendControl(path, "state", answer, error);
}

// Only this user's programs may steer the TV.
bool sameUser(int client) {
    ucred peer = {};
    socklen_t length = sizeof peer;
    return getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == getuid();
}

}  // namespace

ControlServer::~ControlServer() {
    while (!mClients.empty()) close(mClients.begin()->first);
    if (mFd < 0) return;
    ::close(mFd);
    unlink(mPath.c_str());
}

bool ControlServer::listenAt(const std::string& path, std::string& error) {
    sockaddr_un address;
    if (!controlAddress(path, address, error)) return false;
    if (someoneListens(path)) {
        error = "another tvsim listens at " + path;
        return false;
    }
    // bind() fails on a path that exists, even when nobody listens there, so the stale file goes
    // first. This has to follow the check above, or it would cut off a running simulator.
    unlink(path.c_str());
    mFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (mFd < 0 || bind(mFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(mFd, 16) != 0) {
        error = path + ": " + strerror(errno);
        if (mFd >= 0) ::close(mFd);
        mFd = -1;
        return false;
    }
    mPath = path;
    return true;
}

std::vector<pollfd> ControlServer::pollSet() const {
    std::vector<pollfd> fds = {{mFd, POLLIN, 0}};
    for (const auto& [id, c] : mClients) {
        // A client that waits for a late answer asks for no events, but poll() reports POLLHUP and
        // POLLERR regardless, which is how serve() learns that it left.
        const short events = short((c.lineDone ? 0 : POLLIN) | (c.out.empty() ? 0 : POLLOUT));
        fds.push_back({c.fd, events, 0});
    }
    return fds;
}

int ControlServer::nextTimeoutMs() const {
    int64_t next = -1;
    for (const auto& [id, c] : mClients) {
        if (next < 0 || c.deadlineMs < next) next = c.deadlineMs;
    }
    // An overdue client gives 0, not a negative number, which poll() would take as no time limit.
    return next < 0 ? -1 : int(std::max<int64_t>(0, next - monotonicMs()));
}

void ControlServer::serve(const std::vector<pollfd>& ready, const Handler& handle) {
    // Looked up by descriptor, not by position: answer() may have erased clients between the poll
    // and this call.
    std::map<int, short> events;
    for (size_t i = 1; i < ready.size(); ++i) events[ready[i].fd] = ready[i].revents;
    const int64_t now = monotonicMs();
    std::vector<uint64_t> ids;
    for (const auto& [id, c] : mClients) ids.push_back(id);
    for (const uint64_t id : ids) {
        auto it = mClients.find(id);
        if (it == mClients.end()) continue;
        Client& c = it->second;
        const short revents = events.count(c.fd) ? events[c.fd] : 0;
        if (c.lineDone && c.out.empty() && (revents & (POLLHUP | POLLERR))) {  // gone while its answer was due
            close(id);
            continue;
        }
        if (revents & (POLLIN | POLLHUP | POLLERR)) read(c, id, handle);
        // read() may have closed the client, which leaves `c` dangling, so the entry is looked up
        // again.
        it = mClients.find(id);
        if (it == mClients.end()) continue;
        if (!it->second.out.empty()) write(it->second);
        const bool finished = it->second.lineDone && it->second.out.empty() && it->second.fd < 0;
        if (finished || now >= it->second.deadlineMs) close(id);
    }
    // New clients come last, so that one given a descriptor number just freed is not matched with
    // the old client's events.
    if (!ready.empty() && (ready[0].revents & POLLIN)) accept();
}

void ControlServer::accept() {
    for (;;) {
        const int fd = accept4(mFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) return;
        Client c;
        c.fd = fd;
        c.lastInputMs = monotonicMs();
        c.deadlineMs = c.lastInputMs + kClientTimeMs;
        const uint64_t id = mNextId++;
        // The newcomer counts at once, so the 65th entry is the first to trigger a drop. Erasing
        // another entry of a std::map leaves the reference `added` valid.
        Client& added = mClients[id] = c;
        if (!sameUser(fd)) {
            queue(added, "error not this simulator's user");
        } else if (mClients.size() > kMaxClients && !dropLongestIdle(id)) {
            queue(added, "error too many control clients at once, all waiting for their answers");
        }
        if (added.fd < 0) mClients.erase(id);
    }
}

bool ControlServer::dropLongestIdle(uint64_t newcomer) {
    auto idlest = mClients.end();
    for (auto it = mClients.begin(); it != mClients.end(); ++it) {
        if (it->first == newcomer || it->second.lineDone) continue;  // an answer is due to those
        if (idlest == mClients.end() || it->second.lastInputMs < idlest->second.lastInputMs) idlest = it;
    }
    if (idlest == mClients.end()) return false;
    queue(idlest->second, "error dropped: " + std::to_string(kMaxClients) +
                                  " control clients at once, and this one had sent nothing for longest");
    close(idlest->first);
    return true;
}

void ControlServer::read(Client& c, uint64_t id, const Handler& handle) {
    char buffer[1024];
    while (!c.lineDone) {
        const ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n < 0 || (n == 0 && c.in.empty())) {  // gone before it sent a line
            close(id);
            return;
        }
        if (n == 0) c.in += '\n';  // its last line, ended by the end of what it sends
        c.in.append(buffer, size_t(n));
        c.lastInputMs = monotonicMs();
        const size_t end = c.in.find('\n');
        if (end == std::string::npos && c.in.size() <= kMaxLine) continue;
        // With the limit of 4096, a line of 4096 bytes passes, since its line feed is at index
        // 4096. A 4097th byte that is no line feed is refused without waiting for more.
        if (end == std::string::npos || end > kMaxLine) {
            queue(c, "error a control line has at most " + std::to_string(kMaxLine) + " bytes");
            return;
        }
        c.lineDone = true;
        std::string answer;
        if (handle(id, c.in.substr(0, end), answer)) queue(c, answer);
    }
}

void ControlServer::queue(Client& c, const std::string& text) {
    c.lineDone = true;
    c.out = text + "\n";
    write(c);
}

// What the socket does not take stays in `out` for the next POLLOUT. Once all is sent, or sending
// has failed, the descriptor is closed and set to -1, but the entry stays: erasing it is the
// caller's part.
void ControlServer::write(Client& c) {
    while (!c.out.empty()) {
        const ssize_t n = send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n <= 0) {
            c.out.clear();
            break;
        }
        c.out.erase(0, size_t(n));
    }
    ::close(c.fd);  // answered: the client reads to the end
    c.fd = -1;
}

// Ids count up from 1 and are not reused, so a late answer cannot reach a newer client, and id 0,
// which the timeline uses, matches nobody.
void ControlServer::answer(uint64_t id, const std::string& text) {
    const auto it = mClients.find(id);
    if (it == mClients.end()) return;
    queue(it->second, text);
    if (it->second.fd < 0) close(id);
}

void ControlServer::close(uint64_t id) {
    const auto it = mClients.find(id);
    if (it == mClients.end()) return;
    if (it->second.fd >= 0) ::close(it->second.fd);
    mClients.erase(it);
}

}  // namespace tvsim
