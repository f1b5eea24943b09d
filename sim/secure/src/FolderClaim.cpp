#include "FolderClaim.h"

#include <securesim/Wire.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace securesim {

namespace {

// Someone answers on the socket: a simulator that lives. A file nobody answers on is a
// leftover of one that died.
bool socketIsServed(const std::string &path)
{
    int fd = connectMailbox(path);
    if (fd < 0)
        return false;
    close(fd);
    return true;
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
