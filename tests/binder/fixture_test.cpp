// The cross-process fixture itself: neither its daemons nor its folder
// outlive a killed test, and its waits end with a failure instead of hanging the test.
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "BinderWorld.h"

using namespace koral::test;

namespace {

// Whether process `pid` (not necessarily a child) ends within `timeoutMs`.
bool endsWithin(pid_t pid, int timeoutMs) {
    // A pidfd turns readable when its process ends, and unlike waitpid it also works for processes
    // that are not children of the caller.
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) return true;  // gone already
    pollfd p{fd, POLLIN, 0};
    const bool ended = poll(&p, 1, timeoutMs) == 1;
    close(fd);
    return ended;
}

// Whether the folder that inotify descriptor `watch` watches is removed within `timeoutMs`.
bool removedWithin(int watch, int timeoutMs) {
    pollfd p{watch, POLLIN, 0};
    while (poll(&p, 1, timeoutMs) == 1) {
        alignas(inotify_event) char buf[4096];
        const ssize_t n = read(watch, buf, sizeof buf);
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
            if (e->mask & IN_DELETE_SELF) return true;
            // Records vary in length: a fixed header, then `len` bytes of name. Stepping by both
            // lands on the next record; with `len` 0 that is 16 bytes.
            at += ssize_t(sizeof(inotify_event) + e->len);
        }
    }
    return false;
}

TEST(Fixture, NothingOutlivesATestProcessThatIsKilled) {
    // Crosses the pipe as raw bytes, so the path is an array: a std::string's pointer would mean
    // nothing in the reader. At 72 bytes it is written in one piece, and one read gets it whole.
    struct World {
        pid_t daemons[2];
        char dir[64];
    };
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    const pid_t test = forkChild([&] {
        BinderWorld world;
        World seen{{world.driverPid(), world.serviceManagerPid()}, {}};
        snprintf(seen.dir, sizeof seen.dir, "%s", world.dir().c_str());
        if (write(fds[1], &seen, sizeof seen) != sizeof seen) return 1;
        // Keeps `world` alive until SIGKILL, which runs no destructor, so the clean-up checked
        // below cannot come from this process.
        pause();
        return 0;
    });
    World seen{};
    ASSERT_EQ(ssize_t(sizeof seen), read(fds[0], &seen, sizeof seen));
    close(fds[0]);
    close(fds[1]);
    ASSERT_GT(seen.daemons[0], 0);
    ASSERT_GT(seen.daemons[1], 0);
    const int watch = inotify_init1(IN_CLOEXEC);
    // The watch must be in place before the kill, or the folder could vanish unseen.
    ASSERT_LE(0, inotify_add_watch(watch, seen.dir, IN_DELETE_SELF)) << seen.dir;
    kill(test, SIGKILL);
    EXPECT_EQ(-SIGKILL, waitChild(test));
    EXPECT_TRUE(endsWithin(seen.daemons[0], 10000)) << "binderd was left running";
    EXPECT_TRUE(endsWithin(seen.daemons[1], 10000)) << "servicemanager was left running";
    EXPECT_TRUE(removedWithin(watch, 10000)) << seen.dir << " was left behind";
    close(watch);
}

// The sign tells the two ends apart: exit code 7 gives 7, while SIGTERM, signal 15, gives -15.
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
    // The macro wants exactly one failure with this text, so the inner check must itself pass: a
    // wait that runs out returns 0.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(0, silent.wait(50)), "ProcessLatch: no signal within 50 ms");

    const pid_t stuck = forkChild([] {
        pause();
        return 0;
    });
    // Declared outside the macro so that the value returned after the time-out can be checked too.
    int rc = 0;
    EXPECT_NONFATAL_FAILURE(rc = waitChild(stuck, 50), "did not end within 50 ms: killed");
    EXPECT_EQ(kChildTimedOut, rc);
}

}  // namespace
