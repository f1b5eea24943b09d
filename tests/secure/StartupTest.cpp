// Starting the simulator: one per folder, and the command line a person types.
#include "SimTest.h"

#include <securefixture/RunTool.h>

#include <unistd.h>

#include <filesystem>

namespace {

using securefixture::runTool;
using securefixture::SecureSim;

TEST(Startup, SecondSimulatorOnTheSameFolderIsRefusedAndTheFirstServesOn)
{
    SecureSim first;
    // Another socket path, so only the folder is shared; then the first one's very socket.
    const std::vector<std::vector<std::string>> seconds = {
        {SECURE_SIM_BINARY, "--dir", first.dir(), "--mbx", first.dir() + "/other.sock"},
        {SECURE_SIM_BINARY, "--dir", first.dir() + "-elsewhere", "--mbx", first.mbxPath()},
    };
    for (const auto &argv : seconds) {
        auto r = runTool(argv);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find("securesimd: a simulator already serves "), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(access(first.memPath().c_str(), F_OK), 0);
    EXPECT_EQ(access(first.mmapPath().c_str(), F_OK), 0);
    EXPECT_NO_THROW(first.stats()) << "the first simulator still serves its socket";
    std::filesystem::remove_all(first.dir() + "-elsewhere");
}

TEST(Startup, ALeftOverSocketOfADeadSimulatorIsTakenOver)
{
    SecureSim sim;
    sim.kill();
    sim.restart();
    EXPECT_EQ(sim.stats().requests, 0u);
}

}  // namespace
