// The tvsim program as a person runs it: help, a bad scenario, the example.
#include <stdio.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <tvsimfixture/TvSim.h>

namespace koral::test {
namespace {

struct ProgramRun {
    int status;
    std::string output;
};

// Runs a command line (our own fixed words and paths) and collects what it printed.
ProgramRun run(const std::string& command) {
    ProgramRun r{-1, ""};
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (p == nullptr) return r;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) r.output.append(buffer, n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(TvSimProgramTest, HelpNamesTheOptions) {
    const ProgramRun r = run(tvsimProgram() + " --help");
    EXPECT_EQ(0, r.status);
    for (const char* option : {"--scenario FILE", "--split", "--trace", "--control PATH", "tvsim ctl"}) {
        EXPECT_NE(std::string::npos, r.output.find(option)) << option;
    }
}

TEST(TvSimProgramTest, BadCommandLineAndBadScenarioExitWithTwo) {
    BinderWorld world;
    const std::string file = world.dir() + "/tv.json";
    FILE* f = fopen(file.c_str(), "w");
    ASSERT_NE(nullptr, f);
    fputs("{\"channels\": {\"dtv\": [{\"number\": 1, \"frequency\": -5}]}}", f);
    fclose(f);
    const ProgramRun bad = run(tvsimProgram() + " --scenario " + file);
    EXPECT_EQ(2, bad.status);
    EXPECT_EQ("tvsim: " + file + ": channels.dtv[0].frequency: an integer from 1 to 2000000\n", bad.output);

    const ProgramRun missing = run(tvsimProgram() + " --scenario " + world.dir() + "/none.json");
    EXPECT_EQ(2, missing.status);
    EXPECT_NE(std::string::npos, missing.output.find("none.json: (file): a readable file"));

    const ProgramRun folder = run(tvsimProgram() + " --scenario " + world.dir());
    EXPECT_EQ(2, folder.status);
    EXPECT_EQ("tvsim: " + world.dir() + ": (file): a readable file\n", folder.output);

    EXPECT_EQ(2, run(tvsimProgram() + " --colour").status);
    EXPECT_EQ(2, run(tvsimProgram() + " --scenario").status);
    EXPECT_EQ(0, run(tvsimProgram() + " --check --scenario " EXAMPLE_SCENARIO).status);
}

TEST(TvSimProgramTest, ExampleScenarioServesTheFiveNames) {
    BinderWorld world;
    const std::unique_ptr<TvSim> tv = TvSim::fromFile(world, EXAMPLE_SCENARIO);
    ASSERT_TRUE(tv->started());
    const ProgramRun list = run(SERVICE_TOOL " list");
    EXPECT_EQ(0, list.status);
    for (const char* name :
         {"koral.TvManager: [koral.ITvManagerService]", "koral.PlayerImpl: [koral.IPlayerImplService]",
          "koral.ScanManagerImpl: [koral.IScanManagerImplService]",
          "koral.channelManager: [koral.IChannelManagerService]", "koral.TimerManager: [koral.ITimerManagerService]"}) {
        EXPECT_NE(std::string::npos, list.output.find(name)) << list.output;
    }
    const ProgramRun state = run(tvsimProgram() + " ctl --control " + tv->controlPath() + " state");
    EXPECT_EQ(0, state.status);
    EXPECT_EQ(0u, state.output.find("ok {"));
    const ProgramRun quit = run(tvsimProgram() + " ctl --control " + tv->controlPath() + " quit");
    EXPECT_EQ("ok\n", quit.output);
    EXPECT_EQ(0, tv->stop());
}

TEST(TvSimProgramTest, ControlWithoutASimulatorFails) {
    BinderWorld world;
    const ProgramRun r = run(tvsimProgram() + " ctl --control " + world.dir() + "/nobody.ctl state");
    EXPECT_EQ(1, r.status);
    EXPECT_NE(std::string::npos, r.output.find("tvsim ctl: "));
}

}  // namespace
}  // namespace koral::test
