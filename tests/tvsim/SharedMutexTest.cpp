// The state lock between processes: exclusion, the change signal, and a
// holder that dies, with the kernel's robust-futex help switched off in the
// holder as an older kernel or qemu-user would have it.
#include <linux/futex.h>
#include <signal.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TvState.h"

namespace tvsim {
namespace {

class SharedMutexTest : public testing::Test {
protected:
    void SetUp() override {
        state = createSharedState(defaultScenario());
        ASSERT_NE(nullptr, state);
        ASSERT_EQ(0, pipe(ready));
    }
    void TearDown() override {
        munmap(state, sizeof(TvState));
        close(ready[0]);
        close(ready[1]);
    }

    // Forks a child that runs `body` and ends with _exit(0).
    template <typename F>
    pid_t child(F body) {
        fflush(stdout);
        const pid_t pid = fork();
        if (pid == 0) {
            body();
            _exit(0);
        }
        return pid;
    }

    void tellReady() { EXPECT_EQ(1, write(ready[1], "r", 1)); }
    bool waitReady() {
        char c;
        return read(ready[0], &c, 1) == 1;
    }

    // Locks on a thread of its own, so that a lock never given back fails the test instead of hanging it.
    bool lockWithin(std::chrono::seconds limit) {
        auto taken = std::make_shared<std::promise<void>>();
        std::future<void> done = taken->get_future();
        std::thread([this, taken] {
            {
                StateLock lock(*state);
                state->country += 1;
            }
            taken->set_value();
        }).detach();
        return done.wait_for(limit) == std::future_status::ready;
    }

    TvState* state = nullptr;
    int ready[2] = {-1, -1};
};

// The holder gives the kernel an empty robust list, so its death unlocks nothing on its own.
void withoutRobustList() {
    static robust_list_head head;
    head.list.next = &head.list;
    head.futex_offset = 0;
    head.list_op_pending = nullptr;
    syscall(SYS_set_robust_list, &head, sizeof head);
}

TEST_F(SharedMutexTest, ProcessesTakeTurnsUnderTheLock) {
    constexpr int kProcesses = 4;
    constexpr int kRounds = 20000;
    state->country = 0;
    std::vector<pid_t> pids;
    for (int i = 0; i < kProcesses; ++i) {
        pids.push_back(child([&] {
            for (int r = 0; r < kRounds; ++r) {
                StateLock lock(*state);
                const int32_t seen = state->country;  // a torn update shows as a lost increment
                state->country = seen + 1;
            }
        }));
    }
    for (const pid_t pid : pids) {
        int status = -1;
        ASSERT_EQ(pid, waitpid(pid, &status, 0));
        EXPECT_EQ(0, status);
    }
    EXPECT_EQ(kProcesses * kRounds, state->country);
}

TEST_F(SharedMutexTest, ChangeSignalWakesAWaiterInAnotherProcess) {
    const pid_t waiter = child([&] {
        StateLock lock(*state);
        tellReady();
        while (state->dtvRoute != 7) lock.waitChanged(monotonicMs() + 20000);
    });
    ASSERT_TRUE(waitReady());
    {
        StateLock lock(*state);  // the waiter holds the lock until it waits
        state->dtvRoute = 7;
        lock.notifyChanged();
    }
    int status = -1;
    ASSERT_EQ(waiter, waitpid(waiter, &status, 0));
    EXPECT_EQ(0, status);

    StateLock lock(*state);
    const int64_t until = monotonicMs() + 30;
    while (monotonicMs() < until) lock.waitChanged(until);  // nobody signals: the wait ends with its time
}

// A holder that dies, unreaped (a zombie, as the supervisor's own child is
// while it waits) or a thread of a process that has ended.
TEST_F(SharedMutexTest, DeadHoldersLockIsTakenOver) {
    const struct {
        const char* holder;
        bool onThread;
    } cases[] = {{"main thread of a killed process", false}, {"second thread of an ended process", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holder);
        const bool onThread = c.onThread;
        const pid_t pid = child([&] {
            const auto hold = [&] {
                withoutRobustList();
                new StateLock(*state);  // never unlocked
                state->country = 100;
                tellReady();
            };
            if (!onThread) {
                hold();
                pause();
            }
            std::thread(hold).join();  // the thread ends holding the lock, then the process does
        });
        ASSERT_TRUE(waitReady());
        if (!onThread) kill(pid, SIGKILL);
        siginfo_t info;
        ASSERT_EQ(0, waitid(P_PID, pid, &info, WEXITED | WNOWAIT));  // ended, left unreaped
        EXPECT_TRUE(lockWithin(std::chrono::seconds(20)));
        EXPECT_EQ(101, state->country);  // what the dead holder left, and ours
        ASSERT_EQ(pid, waitpid(pid, nullptr, 0));
        EXPECT_TRUE(lockWithin(std::chrono::seconds(20)));  // and the lock works on
    }
}

TEST(ThreadEnded, TellsLivingFromEndedThreads) {
    EXPECT_FALSE(threadEnded(getpid()));
    EXPECT_FALSE(threadEnded(pid_t(syscall(SYS_gettid))));
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    siginfo_t info;
    ASSERT_EQ(0, waitid(P_PID, pid, &info, WEXITED | WNOWAIT));
    EXPECT_TRUE(threadEnded(pid));  // a zombie
    ASSERT_EQ(pid, waitpid(pid, nullptr, 0));
    EXPECT_TRUE(threadEnded(pid));  // gone
}

}  // namespace
}  // namespace tvsim
