// The tvsim program as a person runs it: help, a bad scenario, the example.
#include <stdio.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <tvsimfixture/TvSim.h>

namespace koral::test {
namespace {

// The status is the exit code, or -1 if the command could not be started or did not end by
// exiting.
struct ProgramRun {
    int status;
    std::string output;
};

// Runs a command line (our own fixed words and paths) and collects what it
// printed: both streams, or as `streams` redirects them.
ProgramRun run(const std::string& command, const char* streams = " 2>&1") {
    ProgramRun r{-1, ""};
    FILE* p = popen((command + streams).c_str(), "r");
    if (p == nullptr) return r;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) r.output.append(buffer, n);
    // Called after reading to the end of the output, so the command is not cut off while still
    // printing.
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(TvSimProgramTest, HelpNamesTheOptions) {
    const ProgramRun r = run(tvsimProgram() + " --help");
    EXPECT_EQ(0, r.status);
    // Looks for fragments, which leaves the rest of the help free to change.
    for (const char* option : {"--scenario FILE", "--split", "--trace", "--control PATH", "tvsim ctl"}) {
        EXPECT_NE(std::string::npos, r.output.find(option)) << option;
    }
}

// Status 2 stands for a bad scenario as well as a bad command line. The message names the file,
// the path to the faulty value and what was expected: -5 lies outside 1 to 2000000.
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

    // A directory exists but cannot be read as a file, and gets the same message as a missing one.
    const ProgramRun folder = run(tvsimProgram() + " --scenario " + world.dir());
    EXPECT_EQ(2, folder.status);
    EXPECT_EQ("tvsim: " + world.dir() + ": (file): a readable file\n", folder.output);

    // An unknown option, then an option without its value.
    EXPECT_EQ(2, run(tvsimProgram() + " --colour").status);
    EXPECT_EQ(2, run(tvsimProgram() + " --scenario").status);
    // run() returns once the program has ended, so with --check it must exit and not stay to
    // serve.
    EXPECT_EQ(0, run(tvsimProgram() + " --check --scenario " EXAMPLE_SCENARIO).status);
}

TEST(TvSimProgramTest, ExampleScenarioServesTheFiveNames) {
    BinderWorld world;
    const std::unique_ptr<TvSim> tv = TvSim::fromFile(world, EXAMPLE_SCENARIO);
    ASSERT_TRUE(tv->started());
    // Asks through a separate program, so the names are seen from outside both the simulator and
    // the test.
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
    // The simulator has already accepted quit; stop() still has to report a clean exit status of
    // 0.
    EXPECT_EQ(0, tv->stop());
}

constexpr const char* kStdoutOnly = " 2>/dev/null";
// The order matters: standard error is pointed at the pipe first, then standard output is dropped.
// The other way round both would be dropped.
constexpr const char* kStderrOnly = " 2>&1 >/dev/null";

// Status 3 lets a script tell an absent simulator from a refused verb (1) and a bad command line
// (2). Standard output stays empty, so the error cannot be taken for an answer.
TEST(TvSimProgramTest, ControlWithoutASimulatorHasItsOwnStatus) {
    BinderWorld world;
    const std::string path = world.dir() + "/nobody.ctl";
    const ProgramRun r = run(tvsimProgram() + " ctl --control " + path + " state", kStderrOnly);
    EXPECT_EQ(3, r.status);
    EXPECT_EQ(0u, r.output.find("tvsim ctl: no simulator at " + path + " (")) << r.output;
    EXPECT_EQ("", run(tvsimProgram() + " ctl --control " + path + " state", kStdoutOnly).output);
}

TEST(TvSimProgramTest, NoBinderDriverIsToldOnStandardErrorWithItsPath) {
    BinderWorld world;
    // In the first path the folder is missing too, in the second just the socket; both must give
    // the same message.
    const std::string cases[] = {world.dir() + "/missing/binder", world.dir() + "/binder-gone"};
    for (const std::string& binder : cases) {
        // The assignment in front of the command holds for that one run and leaves the test's own
        // environment alone.
        const std::string command = "BINDER_SOCKET=" + binder + " " + tvsimProgram();
        const ProgramRun r = run(command, kStderrOnly);
        EXPECT_EQ(1, r.status);
        EXPECT_EQ("tvsim: no binder driver at " + binder +
                          " (No such file or directory); start binderd there or set BINDER_SOCKET\n",
                  r.output);
        EXPECT_EQ("", run(command, kStdoutOnly).output);
    }
}

// Standard error is dropped here, so the help has to come on standard output to be found.
TEST(TvSimProgramTest, ControlHelpListsTheVerbs) {
    const ProgramRun r = run(tvsimProgram() + " ctl --help", kStdoutOnly);
    EXPECT_EQ(0, r.status);
    for (const char* verb :
         {"state", "die SERVICE [N]", "register SERVICE", "refuse-source SOURCE", "accept-source",
          "change-shows-at N|never", "signal atv|dtv INDEX stable|unstable", "scan-endless on|off", "quit",
          "SERVICE: tvManager, player, scanManager, channelManager, timerManager", "3 no simulator"}) {
        EXPECT_NE(std::string::npos, r.output.find(verb)) << verb;
    }
    EXPECT_EQ(2, run(tvsimProgram() + " ctl").status);
}

// An answer starting with "error" goes to standard error with status 1, an "ok" to standard output
// with status 0. Each stream is captured alone to show that.
TEST(TvSimProgramTest, RefusedVerbGoesToStandardErrorWithItsReason) {
    BinderWorld world;
    TvSim tv(world, "{}");
    ASSERT_TRUE(tv.started());
    const std::string ctl = tvsimProgram() + " ctl --control " + tv.controlPath();
    const ProgramRun refused = run(ctl + " die radio", kStderrOnly);
    EXPECT_EQ(1, refused.status);
    EXPECT_EQ(
            "error die: unknown service radio (one of tvManager, player, scanManager, channelManager, "
            "timerManager); usage: die SERVICE [N]\n",
            refused.output);
    EXPECT_EQ("", run(ctl + " die radio", kStdoutOnly).output);
    const ProgramRun accepted = run(ctl + " die player 0", kStdoutOnly);
    EXPECT_EQ(0, accepted.status);
    EXPECT_EQ("ok\n", accepted.output);
}

}  // namespace
}  // namespace koral::test
