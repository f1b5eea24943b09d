#include "FolderClaim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace securesim {

namespace {

// Someone answers on the socket: a simulator that lives. A file nobody answers on is a
// leftover of one that died.
bool socketIsServed(const std::string &path)
{
    sockaddr_un addr {};
    if (path.size() >= sizeof(addr.sun_path))
        return false;
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    bool served = connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0;
    close(fd);
    return served;
}

}  // namespace

FolderClaim::~FolderClaim()
{
    if (mFd >= 0)
        close(mFd);
}

bool FolderClaim::take(const Settings &settings, std::string &error)
{
    const std::string lockPath = settings.dir + "/securesimd.lock";
    mFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (mFd < 0) {
        error = "cannot open " + lockPath + ": " + std::strerror(errno);
        return false;
    }
    if (flock(mFd, LOCK_EX | LOCK_NB) != 0) {
        error = errno == EWOULDBLOCK ? "a simulator already serves " + settings.dir
                                     : "cannot lock " + lockPath + ": " + std::strerror(errno);
        return false;
    }
    if (socketIsServed(settings.mbxPath)) {
        error = "a simulator already serves " + settings.mbxPath;
        return false;
    }
    return true;
}

}  // namespace securesim
