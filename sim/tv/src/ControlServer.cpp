#include "ControlServer.h"

#include <errno.h>
#include <poll.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <tvsim/ControlClient.h>

namespace tvsim {

namespace {

constexpr int kLineTimeoutMs = 2000;
constexpr size_t kMaxLine = 1024;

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
    if (mFd < 0) return;
    close(mFd);
    unlink(mPath.c_str());
}

bool ControlServer::listenAt(const std::string& path, std::string& error) {
    sockaddr_un address;
    if (!controlAddress(path, address, error)) return false;
    if (someoneListens(path)) {
        error = "another tvsim listens at " + path;
        return false;
    }
    unlink(path.c_str());
    mFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (mFd < 0 || bind(mFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(mFd, 8) != 0) {
        error = path + ": " + strerror(errno);
        if (mFd >= 0) close(mFd);
        mFd = -1;
        return false;
    }
    mPath = path;
    return true;
}

bool ControlServer::acceptLine(int& client, std::string& line) {
    client = accept4(mFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return false;
    if (!sameUser(client)) {
        answer(client, "error not this simulator's user");
        return false;
    }
    line.clear();
    char c = 0;
    while (line.size() < kMaxLine) {
        pollfd p = {client, POLLIN, 0};
        if (poll(&p, 1, kLineTimeoutMs) <= 0 || read(client, &c, 1) != 1) break;
        if (c == '\n') return true;
        line += c;
    }
    close(client);
    return false;
}

void ControlServer::answer(int client, const std::string& text) {
    const std::string reply = text + "\n";
    size_t done = 0;
    while (done < reply.size()) {
        const ssize_t n = send(client, reply.data() + done, reply.size() - done, MSG_NOSIGNAL);
        if (n <= 0 && errno != EINTR) break;
        if (n > 0) done += size_t(n);
    }
    close(client);
}

}  // namespace tvsim
