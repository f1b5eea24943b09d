/*
 * Runs a function in a forked child that initialises the library itself. The way the child ends
 * comes back to the parent as one number. Table attaches to shared memory that exists already and
 * creates none, so a parent can count used slots without initialising anything.
 */
#include "ChildProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/shm.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "secbridge.h"

namespace sbproc {

pid_t spawn(const securefixture::SecureSim &sim, const std::function<int()> &body)
{
    // Text still buffered would be copied into the child and printed twice.
    fflush(stdout);
    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid > 0)
        return pid;
    snprintf(TeecMmapIniArray[0], sizeof(TeecMmapIniArray[0]), "%s", sim.mmapPath().c_str());
    int code = TEEC_Initialize() == 1 ? body() : 99;
    fflush(stdout);
    // _exit skips the parent's exit handlers and static destructors.
    _exit(code);
}

int join(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int joinWithin(pid_t pid, int ms)
{
    int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    // A pidfd polls readable once its process has ended.
    pollfd pfd {fd, POLLIN, 0};
    bool ended = fd >= 0 && poll(&pfd, 1, ms) == 1;
    if (fd >= 0)
        close(fd);
    if (!ended) {
        kill(pid, SIGKILL);
        join(pid);
        return -1;
    }
    return join(pid);
}

int run(const securefixture::SecureSim &sim, const std::function<int()> &body)
{
    return join(spawn(sim, body));
}

Table::Table()
{
    int id = shmget(TEEC_SHM_KEY, 360, 0);
    if (id < 0)
        return;
    void *p = shmat(id, nullptr, SHM_RDONLY);
    if (p != reinterpret_cast<void *>(-1))
        bytes = static_cast<const unsigned char *>(p);
}

Table::~Table()
{
    if (bytes)
        shmdt(bytes);
}

int Table::used() const
{
    int n = 0;
    // Slots are 36 bytes apart, so k = 2 looks at byte 72; without a table the count is 0.
    for (int k = 0; bytes && k < TEEC_SESSION_SLOTS; k++)
        n += bytes[36 * k] != 0;
    return n;
}

}  // namespace sbproc
