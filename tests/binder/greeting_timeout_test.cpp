// A driver socket that takes connections but never answers: the greeting
// gives up after a few seconds and says why, instead of hanging.
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <string>

#include <binder/ProcessState.h>
#include <gtest/gtest.h>

#include "BinderWorld.h"

using namespace android;
using namespace koral::test;

TEST(GreetingTimeout, SilentDriverIsGivenUpWithAClearError) {
    char dir[] = "/tmp/binder-silent-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    const std::string path = std::string(dir) + "/binder";
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    strcpy(addr.sun_path, path.c_str());
    ASSERT_EQ(0, bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr));
    ASSERT_EQ(0, listen(fd, 8));  // connections wait in the backlog, never accepted

    setenv("BINDER_SOCKET", path.c_str(), 1);
    OutputCapture out;
    const pid_t pid = forkChild([] {
        alarm(20);  // a greeting that hangs ends the child by signal
        ProcessState::self();
        return 0;
    });
    EXPECT_EQ(0, waitChild(pid));
    EXPECT_TRUE(out.waitFor("binder driver at " + path + " could not be reached: Connection timed out"))
        << out.text();
    close(fd);
    unlink(path.c_str());
    rmdir(dir);
}
