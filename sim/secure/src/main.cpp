// securesimd: the simulated secure processor. It owns the physical memory file
// and the mailbox socket, writes the memory-map file, and serves "commonTA",
// the secure store ("secstore") and the test applications ("test...") until
// SIGTERM or SIGINT.
#include "AppRegistry.h"
#include "CommonTA.h"
#include "DeviceKey.h"
#include "FolderClaim.h"
#include "MailboxServer.h"
#include "MemoryMapFile.h"
#include "PhysicalMemory.h"
#include "SecureStoreTA.h"
#include "SecureWorld.h"
#include "Settings.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

using namespace securesim;

namespace {

constexpr std::uint8_t kClassCommonTA = 0x21;
constexpr std::uint8_t kClassSecureStore = 0x22;

// The folder of the shared files: made private when we make it; one that
// exists must be ours and closed to others, or anyone could plant a socket.
bool ensurePrivateDir(const std::string &dir, std::string &error)
{
    if (mkdir(dir.c_str(), 0700) == 0)
        return true;
    struct stat st {};
    if (errno != EEXIST || lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = "cannot make folder " + dir + ": " + std::strerror(errno);
        return false;
    }
    if (st.st_uid != geteuid() || (st.st_mode & 022) != 0) {
        error = "folder " + dir + " is not private to this user";
        return false;
    }
    return true;
}

std::uint64_t memorySize(const Settings &s)
{
    std::uint64_t end = std::max<std::uint64_t>(kUpdateAreaStart + kUpdateAreaLen, s.windowPhys() + s.windowLen);
    return (end + 0xFFF) & ~std::uint64_t(0xFFF);
}

int stopSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    sigprocmask(SIG_BLOCK, &set, nullptr);
    signal(SIGPIPE, SIG_IGN);
    return signalfd(-1, &set, SFD_CLOEXEC);
}

// One line for a person (the file to give teectl -m), and "ready" on --ready-fd for a program.
void announceReady(const Settings &s)
{
    std::printf("securesimd: ready, memory map %s\n", s.mmapPath.c_str());
    std::fflush(stdout);
    int fd = s.readyFd;
    if (fd < 0)
        return;
    if (write(fd, "ready\n", 6) != 6)
        std::perror("securesimd: ready-fd");
    close(fd);
}

int fail(const std::string &error)
{
    std::fprintf(stderr, "securesimd: %s\n", error.c_str());
    return 1;
}

}  // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(usageText(), stdout);
            return 0;
        }
    }
    std::string error;
    auto settings = parseSettings(argc, argv, error);
    if (!settings) {
        std::fprintf(stderr, "securesimd: %s\nsecuresimd --help lists the options\n", error.c_str());
        return 2;
    }
    const Settings &s = *settings;
    int stopFd = stopSignals();
    if (stopFd < 0)
        return fail(std::string("signalfd: ") + std::strerror(errno));
    if (!ensurePrivateDir(s.dir, error))
        return fail(error);
    // Before anything is made: a refused start must leave the serving simulator's files alone.
    FolderClaim claim;
    if (!claim.take(s, error))
        return fail(error);
    auto key = loadDeviceKey(s, error);
    if (!key)
        return fail(error);

    PhysicalMemory memory;
    if (!memory.create(s.memPath, memorySize(s), error))
        return fail(error);
    AppRegistry registry;
    auto common = std::make_unique<CommonTA>();
    CommonTA *commonTA = common.get();
    registry.add("commonTA", kClassCommonTA, std::move(common));
    registry.add("secstore", kClassSecureStore, std::make_unique<SecureStoreTA>(*key, StoragePaths(s.storeRoot)));
    SecureWorld world(memory, registry, static_cast<std::uint32_t>(s.windowPhys()), s.windowLen);

    int rc = 0;
    {
        MailboxServer *self = nullptr;
        MailboxServer server(world,
                             [&]() {
                                 return nlohmann::json {{"avLocked", commonTA->avLocked()},
                                                        {"inFlight", self->openExchanges()},
                                                        {"connections", self->connections()}};
                             },
                             s.verbose);
        self = &server;
        if (!server.listen(s.mbxPath, error) || !writeMemoryMapFile(s, error)) {
            rc = fail(error);
        } else {
            announceReady(s);
            server.run(stopFd);
        }
    }
    unlink(s.mmapPath.c_str());
    memory.remove();
    return rc;
}
