// One simulator per folder: a second one would take over the first one's
// socket and memory file, and delete them when it stops. The claim is a lock
// on "<dir>/securesimd.lock", held while the process lives (the kernel drops
// it when the process dies), and a probe of the socket, which may lie elsewhere.
#ifndef SECURESIM_FOLDERCLAIM_H
#define SECURESIM_FOLDERCLAIM_H

#include "Settings.h"

#include <string>

namespace securesim {

class FolderClaim {
public:
    FolderClaim() = default;
    ~FolderClaim();
    FolderClaim(const FolderClaim &) = delete;
    FolderClaim &operator=(const FolderClaim &) = delete;

    // False, with `error` saying why, when a live simulator serves the folder or the socket.
    bool take(const Settings &settings, std::string &error);

private:
    int mFd = -1;
};

}  // namespace securesim

#endif
