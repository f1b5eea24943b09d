// One driver per agent: a second atctl, on this host or through --via, is
// refused while the first runs, and the lock goes with the first however it
// ends.
#include <signal.h>
#include <unistd.h>

#include "AtctlWorld.h"

namespace koral::test {
namespace {

class AtctlLockTest : public AtctlWorld {
protected:
    std::string lockPath() const { return logPath() + ".lock"; }
    std::vector<std::string> via(std::vector<std::string> args) const {
        const std::vector<std::string> tv = {"--via", "sh -c", "--pipe", pipePath(), "--log", logPath()};
        args.insert(args.begin(), tv.begin(), tv.end());
        return args;
    }
    static std::string drivenBy(const AtctlChild& first) {
        char host[256] = "";
        gethostname(host, sizeof host - 1);
        return "atctl: the agent is driven by another atctl: pid " + std::to_string(first.pid()) + " on " + host +
               ", started ";
    }
};

const char kPlan[] = "route-dvbt 17 89 0\n";

TEST_F(AtctlLockTest, ASecondDriverIsRefusedLocallyAndThroughVia) {
    ASSERT_NO_FATAL_FAILURE(startAgent());
    const std::string plan = writeFile("p.plan", kPlan);
    auto first = startAtctl({"--forever", plan});
    ASSERT_TRUE(first->waitForOutput("PASS      route-dvbt (run 1)"));
    const std::string second = dir() + "/second.json";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--json", second, "17", "8"}, via({"--json", second, "17", "8"})}) {
        std::string output;
        EXPECT_EQ(3, atctl(args, &output)) << args[0];
        EXPECT_EQ(0u, output.find(drivenBy(*first))) << output;
        // Nothing written: the reports may be the first run's.
        EXPECT_NE(0, access(second.c_str(), F_OK)) << args[0];
    }
    first->signal(SIGTERM);
    EXPECT_EQ(143, first->wait());
    EXPECT_NE(0, access(lockPath().c_str(), F_OK)) << "the lock outlived its run";
    std::string output;
    EXPECT_EQ(0, atctl({"17", "8"}, &output)) << output;
}

TEST_F(AtctlLockTest, TheLockGoesWithItsRunHoweverItEnds) {
    ASSERT_NO_FATAL_FAILURE(startAgent());
    const std::string plan = writeFile("p.plan", kPlan);
    // Killed: no moment to remove the lock; its holder is gone, and the next run takes it over.
    auto killed = startAtctl({"--forever", plan});
    ASSERT_TRUE(killed->waitForOutput("PASS      route-dvbt (run 1)"));
    killed->signal(SIGKILL);
    killed->wait();
    ASSERT_EQ(0, access(lockPath().c_str(), F_OK));
    std::string output;
    EXPECT_EQ(0, atctl({"17", "8"}, &output)) << output;
    EXPECT_NE(0, access(lockPath().c_str(), F_OK));

    // Through --via the TV's side holds it, and a local run is refused meanwhile.
    auto remote = startAtctl(via({"--forever", plan}));
    ASSERT_TRUE(remote->waitForOutput("PASS      route-dvbt (run 1)"));
    EXPECT_EQ(3, atctl({"17", "8"}, &output));
    EXPECT_EQ(0u, output.find(drivenBy(*remote))) << output;
    remote->signal(SIGINT);
    EXPECT_EQ(130, remote->wait());
    EXPECT_NE(0, access(lockPath().c_str(), F_OK)) << "the lock outlived its run";
    EXPECT_EQ(0, atctl({"17", "8"}, &output)) << output;
}

}  // namespace
}  // namespace koral::test
