// Classes, the window, and replies that reach exactly the thread and the
// process that asked, also when a client dies mid-exchange.
#include "SimTest.h"

#include "hwdrv.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

using rawmbx::exchange;

namespace {

// Byte i is seed + 7 * i, modulo 256. As 7 is odd, the bytes run through all 256 values before
// they repeat, so shifted data shows up in a comparison. Two seeds differ at every position:
// pattern(64, 1) starts 1, 8, 15 and pattern(64, 2) starts 2, 9, 16.
std::vector<std::uint8_t> pattern(std::size_t n, std::uint8_t seed)
{
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<std::uint8_t>(seed + i * 7);
    return v;
}

// Reaps the child. A failed wait and a death by signal both give -1, so a crashed child can't pass
// for one that exited with 0.
int exitCodeOf(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

using MailboxRouting = SimTest;

TEST_F(MailboxRouting, ClassesByTheFirstEightCharacters)
{
    // Only eight characters count: "commonTA_extended" is cut to "commonTA", and both "testAAAA1"
    // and "testAAAA2" to "testAAAA".
    struct Case {
        const char *name;
        const char *sameAs;  // nullptr: a class of its own
    } cases[] = {
        {"commonTA_extended", "commonTA"},
        {"testAAAA1", "testAAAA2"},
        {"testTA", nullptr},
        {"secstore", nullptr},
    };
    for (const Case &c : cases) {
        int a = cls(c.name);
        if (c.sameAs) {
            EXPECT_EQ(a, cls(c.sameAs)) << c.name;
        }
        EXPECT_EQ(cls(c.name), a) << "stable class for " << c.name;
    }
    EXPECT_NE(cls("testAAAA"), cls("testBBBB"));
    EXPECT_NE(cls("commonTA"), cls("secstore"));
    // Preset to a value the test can recognise, to show that a failed query leaves the output
    // alone.
    unsigned char out = 0x99;
    EXPECT_EQ(HwApi_MBX_QueryDynamicClass(3, "nosuchTA", &out), HWDRV_MBX_ERR_UNKNOWN);
    EXPECT_EQ(out, 0x99);
}

TEST_F(MailboxRouting, MemoryMapFileAndMemoryCoverWindowAndUpdateArea)
{
    std::ifstream in(sim.mmapPath());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("E_SECURE_SHM_ADR          0x09400000\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("E_SECURE_SHM_LEN          0x00100000\n"), std::string::npos);
    EXPECT_NE(text.str().find("E_SECURE_SHM_MEMORY_TYPE  (MIU0"), std::string::npos);
    EXPECT_EQ(HwOS_MPool_Mapping(0, sim.windowPhys(), sim.windowLen(), 1), 1);
    // This area ends at 0x8F00000 + 0x300000 = 0x9200000, below the window at 0x9400000, so it
    // needs a mapping of its own before the address inside it can be translated.
    EXPECT_EQ(HwOS_MPool_Mapping(0, 0x8F00000, 0x300000, 2), 1);
    EXPECT_NE(HwOS_PA2KSEG1(0x8F40000), nullptr);
}

TEST_F(MailboxRouting, TestApplicationEchoesThroughTheWindow)
{
    // The smallest length, a middle one and the whole window. Results are placed against the
    // window's end: one byte lands in the last byte, while a full-length result starts at the
    // window's first byte and so covers the request itself.
    for (std::size_t len : {std::size_t(1), std::size_t(4096), std::size_t(sim.windowLen())}) {
        auto data = pattern(len, static_cast<std::uint8_t>(len));
        ASSERT_TRUE(rawmbx::put(sim.windowPhys(), data));
        auto r = exchange(cls("testTA"), 7, sim.windowPhys(), static_cast<std::uint32_t>(len));
        ASSERT_EQ(r.rc, 0);
        EXPECT_EQ(r.status, 1);
        ASSERT_EQ(r.len, len);
        EXPECT_EQ(r.addr, sim.windowPhys() + sim.windowLen() - len);
        EXPECT_EQ(rawmbx::get(r.addr, r.len), data) << len;
    }
}

TEST_F(MailboxRouting, RequestDataOutsideMemoryFails)
{
    // Two results are kept apart here: rc 0 says that a reply came, status 0 that the request
    // failed.
    auto r = exchange(cls("testTA"), 7, 0xF0000000u, 16);
    ASSERT_EQ(r.rc, 0);
    EXPECT_EQ(r.status, 0);
}

TEST_F(MailboxRouting, UnservedClassIsAnsweredWithFailure)
{
    auto r = exchange(0, 2, 0, 0);
    ASSERT_EQ(r.rc, 0);
    EXPECT_EQ(r.status, 0);
    ASSERT_FALSE(sim.requests().empty());
    EXPECT_EQ(sim.requests().back().ta, "");
}

TEST_F(MailboxRouting, EachThreadGetsItsOwnReply)
{
    const int testTA = cls("testTA");
    // Only command 9 is held back, once and for 200 ms. The wait below makes sure it is pending
    // before command 8 goes out, so two threads of one process have requests open together, and
    // the markers tell whose reply came back.
    sim.setAnswer(delayed("testTA", 9, 200, 1));
    rawmbx::Reply slow;
    std::thread waiter([&] { slow = exchange(testTA, 9, 0, 0, 1, 0xAAAA); });
    ASSERT_TRUE(waitFor([](const auto &s) { return s.inFlight == 1; }));
    auto fast = exchange(testTA, 8, 0, 0, 1, 0xBBBB);
    waiter.join();
    EXPECT_EQ(fast.rc, 0);
    EXPECT_EQ(fast.marker, 0xBBBB);
    EXPECT_EQ(slow.rc, 0);
    EXPECT_EQ(slow.marker, 0xAAAA);
}

TEST_F(MailboxRouting, EachProcessGetsItsOwnReplies)
{
    constexpr int kProcesses = 4;
    constexpr int kRounds = 50;
    const int testTA = cls("testTA");
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        pid_t pid = fork();
        // The child must leave through _exit: returning from the test body would tear down its
        // copy of the fixture and carry on with the test run in a second process.
        if (pid == 0) {
            for (int i = 0; i < kRounds; ++i) {
                // Unique over all processes, as the round stays below 256: process 2 in round 5
                // sends 0x0205.
                auto marker = static_cast<std::uint16_t>(p << 8 | i);
                auto r = exchange(testTA, 8, 0, 0, 1, marker);
                if (r.rc != 0 || r.marker != marker)
                    _exit(1);
            }
            _exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children)
        EXPECT_EQ(exitCodeOf(pid), 0);
    // 4 * 50 = 200: the class query made before the forks isn't counted as a request.
    EXPECT_EQ(sim.stats().requests, std::uint64_t(kProcesses * kRounds));
}

TEST_F(MailboxRouting, ClientKilledMidExchangeLeavesTheSimulatorServing)
{
    const int testTA = cls("testTA");
    // Without an answer the request stays in flight, so the child is still waiting for its reply
    // when the signal arrives.
    sim.setAnswer(silent("testTA", 9));
    pid_t child = fork();
    if (child == 0) {
        exchange(testTA, 9, 0, 0);
        _exit(0);
    }
    ASSERT_TRUE(waitFor([](const auto &s) { return s.inFlight == 1; }));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // The count falls only because the client is gone, as no reply was ever due.
    ASSERT_TRUE(waitFor([](const auto &s) { return s.inFlight == 0; }));

    auto r = exchange(testTA, 8, 0, 0, 1, 0x1234);
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.marker, 0x1234);
    EXPECT_EQ(sim.stats().overlaps, 0u);
}

TEST_F(MailboxRouting, OverlapMonitorSeesConcurrentExchanges)
{
    const int testTA = cls("testTA");
    sim.setAnswer(delayed("testTA", 9, 20));
    exchange(testTA, 9, 0, 0);
    exchange(testTA, 9, 0, 0);
    EXPECT_EQ(sim.stats().overlaps, 0u);

    // Long enough for command 8 to be sent while command 9 is still open. The pair counts as one
    // overlap, not as one for each side.
    sim.setAnswer(delayed("testTA", 9, 300));
    std::thread first([&] { exchange(testTA, 9, 0, 0); });
    ASSERT_TRUE(waitFor([](const auto &s) { return s.inFlight == 1; }));
    exchange(testTA, 8, 0, 0);
    first.join();
    EXPECT_EQ(sim.stats().overlaps, 1u);
}

TEST_F(MailboxRouting, OverlapMonitorSeesRequestDataChangedUnderIt)
{
    const int testTA = cls("testTA");
    ASSERT_TRUE(rawmbx::put(sim.windowPhys(), pattern(64, 1)));
    sim.setAnswer(delayed("testTA", 9, 300));
    std::thread first([&] { exchange(testTA, 9, sim.windowPhys(), 64); });
    ASSERT_TRUE(waitFor([](const auto &s) { return s.inFlight == 1; }));
    // Same place and length but another seed, so all 64 bytes change while the request is pending.
    // That alone counts as an overlap, with no second exchange.
    ASSERT_TRUE(rawmbx::put(sim.windowPhys(), pattern(64, 2)));
    first.join();
    EXPECT_EQ(sim.stats().overlaps, 1u);
}

}  // namespace
