// The cross-process fixture itself: its daemons do not outlive a killed
// test, and its waits end with a failure instead of hanging the test.
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "BinderWorld.h"

using namespace koral::test;

namespace {

// Whether process `pid` (not necessarily a child) ends within `timeoutMs`.
bool endsWithin(pid_t pid, int timeoutMs) {
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) return true;  // gone already
    pollfd p{fd, POLLIN, 0};
    const bool ended = poll(&p, 1, timeoutMs) == 1;
    close(fd);
    return ended;
}

TEST(Fixture, DaemonsEndWithATestProcessThatIsKilled) {
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    const pid_t test = forkChild([&] {
        BinderWorld world;
        const pid_t daemons[2] = {world.driverPid(), world.serviceManagerPid()};
        if (write(fds[1], daemons, sizeof daemons) != sizeof daemons) return 1;
        pause();
        return 0;
    });
    pid_t daemons[2] = {0, 0};
    ASSERT_EQ(ssize_t(sizeof daemons), read(fds[0], daemons, sizeof daemons));
    close(fds[0]);
    close(fds[1]);
    ASSERT_GT(daemons[0], 0);
    ASSERT_GT(daemons[1], 0);
    kill(test, SIGKILL);
    EXPECT_EQ(-SIGKILL, waitChild(test));
    EXPECT_TRUE(endsWithin(daemons[0], 10000)) << "binderd was left running";
    EXPECT_TRUE(endsWithin(daemons[1], 10000)) << "servicemanager was left running";
}

TEST(Fixture, ChildEndIsItsExitCodeOrMinusItsSignal) {
    const struct {
        const char* name;
        std::function<int()> body;
        int expected;
    } cases[] = {
        {"exit code", [] { return 7; }, 7},
        {"signal", [] { raise(SIGTERM); return 0; }, -SIGTERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, waitChild(forkChild(c.body)));
    }
}

TEST(Fixture, WaitsThatRunOutFailTheTestWithAMessage) {
    ProcessLatch silent;
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(0, silent.wait(50)), "ProcessLatch: no signal within 50 ms");

    const pid_t stuck = forkChild([] {
        pause();
        return 0;
    });
    int rc = 0;
    EXPECT_NONFATAL_FAILURE(rc = waitChild(stuck, 50), "did not end within 50 ms: killed");
    EXPECT_EQ(kChildTimedOut, rc);
}

}  // namespace
