// binderd: the binder driver in user space, serving one socket.
#include <errno.h>
#include <fcntl.h>
#include <libgen.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <set>
#include <string>

#include "EventLoop.h"
#include "Socket.h"
#include "Supervisor.h"

namespace {

void usage() {
    fprintf(stderr,
            "usage: binderd [--socket PATH] [--context-manager PROGRAM] [--allow-uid UID]... [--ready-fd FD]\n"
            "  --socket PATH              socket to serve (default: $BINDER_SOCKET, else a private one)\n"
            "  --context-manager PROGRAM  run PROGRAM (servicemanager) as the only context manager,\n"
            "                             starting it again whenever it ends\n"
            "  --allow-uid UID            admit this user's processes too (binderd's own user always)\n"
            "  --ready-fd FD              write \"ready\\n\" to FD once serving (with the context\n"
            "                             manager serving too), then close it\n");
}

// The socket's directory must be ours and closed to everyone else.
bool preparePrivateDir(const std::string& socketPath) {
    // dirname may change the string it is given, so it works on a copy. A path without a slash
    // yields ".", and then the current directory has to pass the checks below.
    std::string copy = socketPath;
    const std::string dir = dirname(copy.data());
    // Only the last component is made, so a missing parent is an error. A directory that exists
    // already goes on to the same checks as a new one.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        fprintf(stderr, "binderd: cannot create %s: %s\n", dir.c_str(), strerror(errno));
        return false;
    }
    struct stat st;
    // lstat does not follow a symbolic link, so a link to a directory is refused too. The mask 077
    // catches group and other bits: 0750 leaves 050 and fails, 0700 leaves 0 and passes.
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077) != 0) {
        fprintf(stderr, "binderd: %s must be a directory of this user, mode 0700\n", dir.c_str());
        return false;
    }
    return true;
}

bool parseUid(const char* text, std::set<uid_t>* uids) {
    // strtoul sets errno on overflow but does not clear it on success, so a stale value would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const unsigned long v = strtoul(text, &end, 10);
    // Refuses text without digits and text with a tail, such as "1000x". UINT32_MAX itself is
    // refused because as a uid_t it is -1, which stands for no user.
    if (errno != 0 || end == text || *end != '\0' || v >= UINT32_MAX) return false;
    uids->insert(static_cast<uid_t>(v));
    return true;
}

int listenOn(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The comparison keeps one byte for the terminating zero that the memcpy below copies along.
    if (path.size() >= sizeof addr.sun_path) {
        fprintf(stderr, "binderd: socket path too long: %s\n", path.c_str());
        return -1;
    }
    memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    // A socket file nobody answers on is a leftover of a driver that died.
    const int probe = android::ipc::connectToDriver(path);
    // The probe has to come before the unlink: removing the file first would cut a running driver
    // off from new clients.
    if (probe >= 0) {
        close(probe);
        fprintf(stderr, "binderd: a driver already serves %s\n", path.c_str());
        return -1;
    }
    // bind fails when the file exists. The result is ignored since on a first start there is
    // nothing to remove.
    unlink(path.c_str());
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 128) != 0) {
        fprintf(stderr, "binderd: cannot serve %s: %s\n", path.c_str(), strerror(errno));
        if (fd >= 0) close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

int main(int argc, char** argv) {
    std::string path = android::ipc::defaultSocketPath();
    int readyFd = -1;
    std::string contextManager;
    std::set<uid_t> allowedUids;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        if (a == "--socket" && i + 1 < argc) {
            path = argv[++i];
        } else if (a == "--context-manager" && i + 1 < argc) {
            contextManager = argv[++i];
        } else if (a == "--allow-uid" && i + 1 < argc && parseUid(argv[i + 1], &allowedUids)) {
            // The condition read the value as argv[i + 1] without moving on, so it is skipped
            // here. A UID that does not parse ends in usage and exit code 2, as does an option
            // without its value.
            i++;
        } else if (a == "--ready-fd" && i + 1 < argc) {
            readyFd = atoi(argv[++i]);
        } else {
            usage();
            return a == "--help" ? 0 : 2;
        }
    }
    // Every connection is a descriptor: take all the user may have.
    rlimit files{};
    // Raising the soft limit to the hard one needs no privilege. If it fails, the driver goes on
    // with the limit it has.
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    if (!preparePrivateDir(path)) return 1;
    const int listenFd = listenOn(path);
    if (listenFd < 0) return 1;

    // Writing to a peer that has closed then fails with EPIPE instead of ending the process.
    signal(SIGPIPE, SIG_IGN);
    // The stop signals arrive as events of the loop, so none is lost between two waits.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Blocked signals stay pending until read from stopFd; unblocked, their default action would
    // end the process before the cleanup below.
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
    const int stopFd = signalfd(-1, &stopSignals, SFD_CLOEXEC);
    if (stopFd < 0) {
        fprintf(stderr, "binderd: signalfd: %s\n", strerror(errno));
        return 1;
    }

    binderd::EventLoop loop(listenFd, allowedUids);
    binderd::Supervisor supervisor(loop, contextManager, path, readyFd);
    // With a context manager the supervisor receives readyFd. Without one readiness is written
    // here, before the loop runs, because the socket is already listening and early clients wait
    // in its backlog.
    if (!contextManager.empty()) {
        if (!supervisor.start()) return 1;
    } else if (readyFd >= 0) {
        if (write(readyFd, "ready\n", 6) != 6) fprintf(stderr, "binderd: cannot signal readiness\n");
        close(readyFd);
    }
    const int rc = loop.run(stopFd);
    close(listenFd);
    unlink(path.c_str());
    // run reports failure as a negative errno value, hence the sign change for strerror.
    if (rc != 0) fprintf(stderr, "binderd: %s\n", strerror(-rc));
    return rc == 0 ? 0 : 1;
}
