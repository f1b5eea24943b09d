// Clients that hold many links: the simulator turns the excess away instead of
// spinning, and serves on.
#include "SimTest.h"

#include <securesim/Wire.h>

#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace {

using securefixture::SecureSim;
using securefixture::SimOptions;

constexpr int kClosedWithinMs = 5000;
constexpr timespec kRetry {0, 10 * 1000 * 1000};

struct Links {
    std::vector<int> fds;
    ~Links()
    {
        for (int fd : fds)
            close(fd);
    }
};

// True once the simulator has closed its end of the link.
bool closedByPeer(int fd)
{
    pollfd pfd {fd, POLLIN, 0};
    char c;
    return poll(&pfd, 1, kClosedWithinMs) == 1 && recv(fd, &c, 1, MSG_DONTWAIT) == 0;
}

// User plus system time of a process, in clock ticks.
long cpuTicks(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string skip;
    for (int i = 0; i < 11; i++)
        fields >> skip;
    long user = 0, sys = 0;
    fields >> user >> sys;
    return user + sys;
}

TEST(ConnectionLimit, OutOfDescriptorsTheNewClientIsClosedAndTheLoopRests)
{
    SimOptions o;
    o.maxFiles = 32;
    SecureSim sim(o);
    Links links;
    for (int i = 0; i < 40; i++) {
        int fd = securesim::connectMailbox(sim.mbxPath());
        ASSERT_GE(fd, 0);
        links.fds.push_back(fd);
    }
    const long before = cpuTicks(sim.pid());
    EXPECT_TRUE(closedByPeer(links.fds.back())) << "the client beyond the limit waits unanswered";
    // Half a second of a spinning loop is about 50 ticks; a resting one takes next to none.
    timespec rest {0, 500 * 1000 * 1000};
    nanosleep(&rest, nullptr);
    EXPECT_LT(cpuTicks(sim.pid()) - before, 20) << "the accept loop spins";
    for (int fd : links.fds)
        close(fd);
    links.fds.clear();
    // The simulator may see a new client before it has seen the old ones go.
    bool served = false;
    for (int attempt = 0; attempt < 100 && !served; attempt++) {
        try {
            sim.stats();
            served = true;
        } catch (const std::exception &) {
            nanosleep(&kRetry, nullptr);
        }
    }
    EXPECT_TRUE(served);
}

TEST(ConnectionLimit, OneClientGetsAtMostItsShareOfLinks)
{
    SecureSim sim;
    Links links;
    const std::size_t cap = 64;
    for (std::size_t i = 0; i <= cap; i++)
        links.fds.push_back(securesim::connectMailbox(sim.mbxPath()));
    EXPECT_TRUE(closedByPeer(links.fds.back()));
    const char query[] = "\x01" "commonTA";
    ASSERT_EQ(send(links.fds.front(), query, sizeof query - 1, 0), ssize_t(sizeof query - 1));
    unsigned char reply[3] = {};
    EXPECT_EQ(recv(links.fds.front(), reply, sizeof reply, 0), 3);
    EXPECT_EQ(reply[2], 0x21) << "the client's other links are still served";
}

}  // namespace
