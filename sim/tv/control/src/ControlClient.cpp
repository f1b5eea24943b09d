/*
 * Sends one command line over a Unix stream socket and collects one answer line. sendControl
 * builds the address, connects, writes the request with its newline, then leaves readAnswer to
 * gather bytes until a newline arrives. Each call opens and closes its own connection, so nothing
 * is kept between calls.
 */
#include <tvsim/ControlClient.h>

#include <errno.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tvsim {

namespace {

constexpr int kAnswerTimeoutMs = 10000;

// A bare name such as "binder" gives ".", and "/binder" gives an empty string, so appending
// "/tvsim.ctl" still yields a path in the root.
std::string directoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool readAnswer(int fd, std::string& answer, std::string& error) {
    char buffer[4096];
    for (;;) {
        pollfd p = {fd, POLLIN, 0};
        // The timeout applies to each wait, not to the whole answer: a peer that keeps sending
        // pieces can take longer than 10 seconds.
        const int ready = poll(&p, 1, kAnswerTimeoutMs);
        if (ready <= 0) {
            error = ready == 0 ? "no answer" : strerror(errno);
            return false;
        }
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = strerror(errno);
            return false;
        }
        answer.append(buffer, size_t(n));
        const size_t end = answer.find('\n');
        // The answer ends at the first newline; bytes read after it are dropped.
        if (end != std::string::npos) {
            answer.resize(end);
            return true;
        }
        if (n == 0) {
            error = "connection closed before the answer";
            return false;
        }
    }
}

}  // namespace

std::string defaultControlPath() {
    if (const char* own = getenv("TVSIM_CONTROL")) return own;
    if (const char* binder = getenv("BINDER_SOCKET")) return directoryOf(binder) + "/tvsim.ctl";
    if (const char* runtime = getenv("XDG_RUNTIME_DIR")) return std::string(runtime) + "/tvsim.ctl";
    return "/tmp/tvsim-" + std::to_string(getuid()) + ".ctl";
}

bool controlAddress(const std::string& path, sockaddr_un& address, std::string& error) {
    address = {};
    address.sun_family = AF_UNIX;
    // The terminating zero must fit too, hence >=: with the 108 bytes Linux gives sun_path, 107
    // characters is the longest path.
    if (path.size() >= sizeof address.sun_path) {
        error = "control socket path too long: " + path;
        return false;
    }
    memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool sendControl(const std::string& path, const std::string& line, std::string& answer, std::string& error) {
    sockaddr_un address;
    if (!controlAddress(path, address, error)) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = strerror(errno);
        return false;
    }
    const std::string request = line + "\n";
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              write(fd, request.data(), request.size()) == ssize_t(request.size());
    if (!ok) error = strerror(errno);
    // readAnswer appends, so old content has to go first.
    answer.clear();
    ok = ok && readAnswer(fd, answer, error);
    close(fd);
    return ok;
}

}  // namespace tvsim
