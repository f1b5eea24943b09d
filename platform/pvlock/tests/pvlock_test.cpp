// The lock across real processes: one identifier everywhere, one holder at a
// time, no reset by a late opener, and no deadlock when a holder is killed.
#include "pvlock.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/sem.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <vector>

namespace {

// Memory every forked child shares with the test process.
template <typename T>
T *sharedBlock()
{
    // MAP_SHARED keeps the block common after a fork, while a private one would be copied on
    // write. The object is therefore built once, before the children are made.
    void *p = mmap(nullptr, sizeof(T), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    return new (p) T();
}

// Gives -1 for a child that was ended by a signal, so a crash is never taken for an exit code.
int exitCodeOf(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Semaphore 0 of the set is the lock: 1 means free, 0 means taken.
int lockValue(int semId)
{
    return semctl(semId, 0, GETVAL);
}

// A pipe used in one of two ways. open releases all waiters at once through end-of-file, which
// arrives only when every copy of the write end is closed; signal sends a single byte that wakes
// one reader.
struct Gate {
    int fds[2];
    Gate() { (void)!pipe(fds); }
    ~Gate() { close(fds[0]); close(fds[1]); }
    // The -1 keeps the destructor from closing a descriptor number that may have been reused.
    void open() { close(fds[1]); fds[1] = -1; }
    // The waiter closes its own inherited write end first, or it would hold back the end-of-file
    // it waits for.
    void waitOpen() { char c; close(fds[1]); (void)!read(fds[0], &c, 1); }
    void signal() { char c = 1; (void)!write(fds[1], &c, 1); }
    void waitSignal() { char c; (void)!read(fds[0], &c, 1); }
};

}  // namespace

// The semaphore set stays in the kernel after the process ends, and its start value is applied
// only at creation. Each test therefore has to leave the lock at 1 for the next.
TEST(PvLock, EveryProcessGetsTheSameFreeSemaphore)
{
    int mine = CreateSemValue(1);
    ASSERT_GE(mine, 0);
    EXPECT_EQ(lockValue(mine), 1);

    pid_t child = fork();
    if (child == 0)
        _exit(CreateSemValue(1) == mine ? 0 : 1);
    EXPECT_EQ(exitCodeOf(child), 0);
}

TEST(PvLock, SimultaneousCreatorsAgreeAndStartFree)
{
    constexpr int kProcesses = 8;
    auto *ids = sharedBlock<std::array<int, kProcesses>>();
    ASSERT_NE(ids, nullptr);
    Gate start;
    std::vector<pid_t> children;
    for (int i = 0; i < kProcesses; ++i) {
        pid_t pid = fork();
        if (pid == 0) {
            start.waitOpen();
            (*ids)[i] = CreateSemValue(1);
            _exit(0);
        }
        children.push_back(pid);
    }
    start.open();
    for (pid_t pid : children)
        ASSERT_EQ(exitCodeOf(pid), 0);

    int first = (*ids)[0];
    ASSERT_GE(first, 0);
    for (int id : *ids)
        EXPECT_EQ(id, first);
    EXPECT_EQ(lockValue(first), 1);
}

// If the child's call applied its start value again, the lock would read 1 while the parent still
// holds it.
TEST(PvLock, LateOpenerDoesNotResetATakenLock)
{
    int semId = CreateSemValue(1);
    ASSERT_EQ(semaphore_p(semId), 0);

    pid_t child = fork();
    if (child == 0)
        _exit(CreateSemValue(1) == semId ? 0 : 1);
    EXPECT_EQ(exitCodeOf(child), 0);
    EXPECT_EQ(lockValue(semId), 0);
    EXPECT_EQ(semaphore_v(semId), 0);
}

TEST(PvLock, OneHolderAtATimeAcrossProcesses)
{
    struct Shared {
        std::atomic<int> holders{0};
        std::atomic<int> overlaps{0};
        std::atomic<int> entries{0};
    };
    constexpr int kProcesses = 6;
    constexpr int kRounds = 300;
    auto *shared = sharedBlock<Shared>();
    ASSERT_NE(shared, nullptr);
    int semId = CreateSemValue(1);
    ASSERT_GE(semId, 0);

    std::vector<pid_t> children;
    for (int i = 0; i < kProcesses; ++i) {
        pid_t pid = fork();
        if (pid == 0) {
            for (int r = 0; r < kRounds; ++r) {
                if (semaphore_p(semId) != 0)
                    _exit(1);
                // fetch_add returns the count before the addition, so anything but 0 means another
                // process is inside.
                if (shared->holders.fetch_add(1) != 0)
                    shared->overlaps.fetch_add(1);
                shared->entries.fetch_add(1);
                // Yielding while the lock is held gives the other processes a chance to run into
                // the guarded part.
                sched_yield();
                // The count must drop before the lock is given back, or the next holder could see
                // 1 and report a false overlap.
                shared->holders.fetch_sub(1);
                if (semaphore_v(semId) != 0)
                    _exit(1);
            }
            _exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children)
        EXPECT_EQ(exitCodeOf(pid), 0);
    EXPECT_EQ(shared->overlaps.load(), 0);
    // 6 processes with 300 rounds each make 1800 entries.
    EXPECT_EQ(shared->entries.load(), kProcesses * kRounds);
    EXPECT_EQ(lockValue(semId), 1);
}

TEST(PvLock, HolderKilledGivesTheLockBack)
{
    int semId = CreateSemValue(1);
    ASSERT_GE(semId, 0);
    Gate held;
    pid_t child = fork();
    if (child == 0) {
        if (semaphore_p(semId) != 0)
            _exit(1);
        held.signal();
        pause();
        _exit(0);
    }
    held.waitSignal();
    EXPECT_EQ(lockValue(semId), 0);
    // SIGKILL leaves the child no chance to call semaphore_v, so only the kernel's undo can free
    // the lock. Without it the semaphore_p below would block.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    EXPECT_EQ(semaphore_p(semId), 0);
    EXPECT_EQ(semaphore_v(semId), 0);
}

// The kernel rejects a negative identifier with an error other than EINTR, so the retry loop ends
// at once instead of spinning.
TEST(PvLock, InvalidIdentifierIsAnError)
{
    EXPECT_EQ(semaphore_p(-1), -1);
    EXPECT_EQ(semaphore_v(-1), -1);
}
