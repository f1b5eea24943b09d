// The private protocol between the chip driver stand-in and the secure-world
// simulator: where their shared files live, and the frames on the mailbox socket.
#ifndef SECURESIM_WIRE_H
#define SECURESIM_WIRE_H

#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace securesim {

// One frame per SOCK_SEQPACKET datagram: a kind byte, then the payload.
enum class FrameKind : std::uint8_t {
    Query = 1,         // client -> sim: class name, at most 8 characters
    QueryReply = 2,    // sim -> client: status byte (0 found), class byte
    Message = 3,       // both ways: one 24-byte mailbox message
    Control = 4,       // client -> sim: JSON request of the test control
    ControlReply = 5,  // sim -> client: JSON reply
};

constexpr std::size_t kMessageSize = 24;
constexpr std::size_t kMaxFrame = 64 * 1024;
constexpr std::size_t kMessageClassOffset = 9;

// Base folder of the default paths: SECURE_SIM_DIR, else a private folder
// under the user's runtime directory, else under /tmp.
inline std::string defaultDir()
{
    if (const char *dir = std::getenv("SECURE_SIM_DIR"); dir && *dir)
        return dir;
    if (const char *run = std::getenv("XDG_RUNTIME_DIR"); run && *run)
        return std::string(run) + "/secure-sim";
    return "/tmp/secure-sim-" + std::to_string(getuid());
}

inline std::string pathFromEnv(const char *variable, const char *fileName)
{
    if (const char *path = std::getenv(variable); path && *path)
        return path;
    return defaultDir() + "/" + fileName;
}

// "Physical memory": a file whose byte at offset N is physical address N.
inline std::string memoryPath() { return pathFromEnv("SECURE_SIM_MEM", "mem"); }
inline std::string mailboxPath() { return pathFromEnv("SECURE_SIM_MBX", "mbx.sock"); }
inline std::string memoryMapFilePath() { return pathFromEnv("SECURE_SIM_MMAP", "mmap.ini"); }

// A connected mailbox socket, or -1 (errno set) when nobody answers at `path`.
inline int connectMailbox(const std::string &path)
{
    sockaddr_un addr {};
    if (path.size() >= sizeof(addr.sun_path)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    if (connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0) {
        int saved = errno;
        close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

// Sends one frame, its kind byte and its payload, without copying them together.
// The number of bytes sent, or -1 (errno set).
inline ssize_t sendFrame(int fd, FrameKind kind, const void *payload, std::size_t length, int flags)
{
    auto kindByte = static_cast<std::uint8_t>(kind);
    iovec parts[2] = {{&kindByte, 1}, {const_cast<void *>(payload), length}};
    msghdr frame {};
    frame.msg_iov = parts;
    frame.msg_iovlen = 2;
    return sendmsg(fd, &frame, flags);
}

}  // namespace securesim

#endif
