// Starting the simulator: one per folder, and the command line a person types.
#include "SimTest.h"

#include <securefixture/RunTool.h>

#include <unistd.h>

#include <filesystem>

namespace {

using securefixture::runTool;
using securefixture::SecureSim;

// The refusal has to come from a second process while the first still runs, so both command lines
// are run to their end and the first simulator is checked afterwards.
TEST(Startup, SecondSimulatorOnTheSameFolderIsRefusedAndTheFirstServesOn)
{
    // The constructor returns only after the simulator has reported ready, so its folder and
    // socket are in use before a second one starts.
    SecureSim first;
    // Another socket path, so only the folder is shared; then the first one's very socket.
    const std::vector<std::vector<std::string>> seconds = {
        {SECURE_SIM_BINARY, "--dir", first.dir(), "--mbx", first.dir() + "/other.sock"},
        {SECURE_SIM_BINARY, "--dir", first.dir() + "-elsewhere", "--mbx", first.mbxPath()},
    };
    for (const auto &argv : seconds) {
        // A second simulator that kept serving would be killed at runTool's time limit and give
        // exitCode -1, which fails the check for 1.
        auto r = runTool(argv);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find("securesimd: a simulator already serves "), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // A refused start must not clean up files that belong to the running simulator.
    EXPECT_EQ(access(first.memPath().c_str(), F_OK), 0);
    EXPECT_EQ(access(first.mmapPath().c_str(), F_OK), 0);
    EXPECT_NO_THROW(first.stats()) << "the first simulator still serves its socket";
    // This folder lies beside first.dir(), not in it, so the fixture's destructor would leave it
    // behind. remove_all accepts a path that does not exist.
    std::filesystem::remove_all(first.dir() + "-elsewhere");
}

TEST(Startup, ALeftOverSocketOfADeadSimulatorIsTakenOver)
{
    SecureSim sim;
    // SIGKILL gives the simulator no chance to remove its socket file, so restart() meets the old
    // one on the same path.
    sim.kill();
    sim.restart();
    EXPECT_EQ(sim.stats().requests, 0u);
}

// The command lines a person types, and what each gets.
TEST(Startup, CommandLines)
{
    // mkdtemp writes the chosen name into this array, so it cannot be a string literal.
    char templ[] = "/tmp/securesim-cli-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    const std::string dir = templ;
    const std::string key = dir + "/named.key";
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    } cases[] = {
        {{"--verbsoe"}, 2, "securesimd: unknown option --verbsoe\n"},
        {{"--dir", dir, "--window-len"}, 2, "securesimd: option --window-len needs a value\n"},
        {{"--dir", dir, "--device-key-file", key}, 1,
         "securesimd: no device key file " + key + " (--create-device-key makes one)\n"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> argv = {SECURE_SIM_BINARY};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        auto r = runTool(argv);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0];
        // Only the first line of stderr is compared. With no newline, find gives npos, npos + 1
        // wraps to 0 and the empty string fails the comparison.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), c.err);
        EXPECT_EQ(r.out, "");
    }
    EXPECT_NE(access(key.c_str(), F_OK), 0) << "a key was made without being asked for";
    std::filesystem::remove_all(dir);
}

TEST(Startup, ReadyLineNamesTheMemoryMapAndAKeyIsMadeOnRequest)
{
    char templ[] = "/tmp/securesim-key-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    const std::string dir = std::string(templ) + "/sim";
    const std::string key = std::string(templ) + "/named.key";
    // The last argument makes runTool send SIGTERM after the ready line, so exit code 0 below also
    // shows that the simulator ends cleanly on that signal.
    auto r = runTool({SECURE_SIM_BINARY, "--dir", dir, "--device-key-file", key, "--create-device-key"}, 10000, true);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "securesimd: ready, memory map " + dir + "/mmap.ini\n") << r.err;
    EXPECT_EQ(access(key.c_str(), F_OK), 0);
    std::filesystem::remove_all(templ);
}

}  // namespace
