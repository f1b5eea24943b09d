/*
 * Sends one control request to the simulator and waits for its reply, over a connection that lasts
 * for this exchange only. Both directions carry a frame whose first byte is its kind, followed by
 * the text. Each failure is thrown as std::runtime_error, and the socket closes on the way out.
 */
#include "ControlChannel.h"

#include <securesim/Wire.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace securefixture {

namespace {

constexpr int kReplyTimeoutMs = 10000;

struct Socket {
    int fd;
    ~Socket()
    {
        if (fd >= 0)
            close(fd);
    }
};

[[noreturn]] void failWith(const std::string &what)
{
    throw std::runtime_error("secure-sim control: " + what + ": " + std::strerror(errno));
}

}  // namespace

std::string controlRequest(const std::string &socketPath, const std::string &request)
{
    using securesim::FrameKind;
    Socket s {securesim::connectMailbox(socketPath)};
    if (s.fd < 0)
        failWith("connect " + socketPath);

    // The kind byte goes first: a request of 14 characters makes a frame of 15 bytes.
    std::string frame(1, static_cast<char>(FrameKind::Control));
    frame += request;
    if (send(s.fd, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size()))
        failWith("send");
    std::vector<char> reply(securesim::kMaxFrame);
    pollfd pfd {s.fd, POLLIN, 0};
    if (poll(&pfd, 1, kReplyTimeoutMs) != 1)
        failWith("no reply");
    ssize_t n = recv(s.fd, reply.data(), reply.size(), 0);
    // n is tested first, so an error (-1) or a closed connection (0) never gets as far as
    // reply[0].
    if (n < 1 || reply[0] != static_cast<char>(FrameKind::ControlReply))
        failWith("bad reply");
    return std::string(reply.data() + 1, static_cast<std::size_t>(n - 1));
}

}  // namespace securefixture
