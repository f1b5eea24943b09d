// What CI acts on: exit statuses, report paths checked first, a stopped run,
// and the agent still busy with an earlier run's command.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <thread>

#include <nlohmann/json.hpp>

#include "AtctlWorld.h"

namespace koral::test {
namespace {

// Runs atctl as a child process, against a live agent or against a pipe and files laid out by
// hand, and compares its exit status, printed lines and reports with the expected text. atctl()
// runs one to its end and hands back its output, while startAtctl() leaves one in the background.
// A test with a background run first waits for a line from it or on the agent's console, and only
// then sends a signal or swaps the log; that wait fixes the moment at which the event strikes.
// ASSERT_NO_FATAL_FAILURE ends a test whose agent did not start.
class AtctlCiTest : public AtctlWorld {};

TEST_F(AtctlCiTest, ExitStatusSaysWhatWentWrong) {
    ASSERT_NO_FATAL_FAILURE(startAgent());
    const std::string good = writeFile("good.plan", "route-dvbt 17 89 0\n");
    const std::string bad = writeFile("bad.plan", "route-dvbt 17 89 0\nroute-5 17 89 5\n");
    // Status 1 is a test that did not pass, 2 a command line or plan that cannot be used, 3 no way
    // to the agent, 4 a report that cannot be written. The last two kinds take the good plan, so
    // nothing but the pipe, log or report path can be at fault.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string output;
    } cases[] = {
            {{good}, 0, "1 test: 1 passed, 0 failed, 0 timed out or lost, 0 not run, "},
            {{bad}, 1, "2 tests: 1 passed, 1 failed, 0 timed out or lost, 0 not run, "},
            {{"--timeout", "5x", good}, 2, "atctl: --timeout: not a number of seconds above 0: 5x\nusage: atctl"},
            {{"--bogus", good}, 2, "atctl: unknown option --bogus\n"},
            {{dir()}, 2, "atctl: " + dir() + " is a folder, not a plan\n"},
            {{"--wait", "0", "--pipe", dir() + "/nopipe", good}, 3, "atctl: no command pipe at " + dir() + "/nopipe"},
            {{"--wait", "0", "--pipe", dir() + "/nopipe", "--log", dir() + "/nolog", good},
             3,
             "atctl: atagent is not running here: no command pipe at " + dir() + "/nopipe and no test log at " + dir() +
                     "/nolog\n"},
            {{"--junit", dir() + "/no/such/folder/r.xml", good},
             4,
             "atctl: cannot write the report " + dir() + "/no/such/folder/r.xml: No such file or directory\n"},
            {{"--json", dir(), good}, 4, "atctl: cannot write the report " + dir() + ": Is a directory\n"},
    };
    for (const auto& c : cases) {
        std::string output;
        EXPECT_EQ(c.status, atctl(c.args, &output)) << output;
        // A search, not a comparison: the summary line goes on with text that differs from run to
        // run, so the table holds only its fixed beginning.
        EXPECT_NE(std::string::npos, output.find(c.output)) << output;
    }
    // Each refused run sent nothing: the log holds the two good runs' three results.
    EXPECT_EQ(3, occurrences(readFile(logPath()), "AT_RESULT "));
}

TEST_F(AtctlCiTest, HelpGoesToStandardOutputAndSaysTheDefaultTimeout) {
    std::string output;
    EXPECT_EQ(0, atctl({"--help"}, &output));
    EXPECT_EQ(0u, output.find("usage: atctl")) << output;
    // The time-out a run applies to a line without timeout=S, as the run would send it.
    const std::string plan = writeFile("t.plan", "plain 17 8\nown 17 4 9 timeout=60\n");
    // No agent is started in this test, so the dry run has to work from the plan alone. The
    // timeout=60 word sets the time-out and is dropped from the command: `17 4 9 timeout=60` is
    // shown as `17 4 9`, while the first line gets the default of 300 s.
    EXPECT_EQ(0, atctl({"--dry-run", plan}, &output));
    EXPECT_EQ("[1/2] plain  (17 8, timeout 300 s, t:1)\n[2/2] own  (17 4 9, timeout 60 s, t:2)\n", output);
}

TEST_F(AtctlCiTest, NoAgentReadingThePipeIsExitThree) {
    std::string output;
    const std::string plan = writeFile("p.plan", "a 17 8\n");
    // The log is there but empty, so the one thing lacking is a process that has the pipe open for
    // reading.
    writeFile("log", "");
    ASSERT_EQ(0, mkfifo((dir() + "/pipe").c_str(), 0600));
    const std::string junit = dir() + "/r.xml";
    EXPECT_EQ(3,
              AtctlChild({"--junit", junit, "--pipe", dir() + "/pipe", "--log", dir() + "/log", plan}, root()).wait());
    // The report still lists the plan's tests, as not run.
    EXPECT_NE(std::string::npos, readFile(junit).find("<testcase name=\"a\" classname=\"p\" time=\"0\">\n"
                                                      "      <skipped message=\"not sent: no agent is reading "))
            << readFile(junit);
    // Now the log is missing while the pipe exists: the same status, but the message has to name
    // the log.
    EXPECT_EQ(3, atctl({"--wait", "0", "--pipe", dir() + "/pipe", "--log", dir() + "/nolog", plan}, &output));
    EXPECT_NE(std::string::npos, output.find("atctl: no test log: " + dir() + "/nolog")) << output;
}

// A stopped run still reports what finished; the command in flight goes on in
// the agent, and the next run waits for it instead of counting its time.
TEST_F(AtctlCiTest, AStoppedRunReportsAndTheNextWaitsForTheCommandInFlight) {
    ASSERT_NO_FATAL_FAILURE(startAgent());
    const std::string plan = writeFile("scan.plan",
                                       "route-dvbt  17 89 0\n"
                                       "atv-scan    17 4 9\n"
                                       "source      17 8\n");
    const std::string junit = dir() + "/r.xml";
    auto first = startAtctl({"--junit", junit, plan});
    // The scan's own console line proves that route-dvbt has finished and atv-scan is in flight.
    // An earlier signal could leave no passed test to report.
    ASSERT_TRUE(waitForConsole("ATV Scan Waiting Event..."));
    first->signal(SIGINT);
    // 128 + 2, the shell's number for a death by SIGINT, but as an ordinary exit: atctl catches
    // the signal and still writes its summary and report.
    EXPECT_EQ(130, first->wait());
    const std::string stopped = first->output();
    EXPECT_NE(std::string::npos, stopped.find("PASS      route-dvbt  (17 89 0, ")) << stopped;
    // The command in flight has no verdict, so it counts as not run together with source, which
    // was not sent: 1 passed and 2 not run make up the 3 tests.
    EXPECT_NE(std::string::npos, stopped.find("NOT RUN   atv-scan  (17 4 9, ")) << stopped;
    EXPECT_NE(std::string::npos, stopped.find("NOT RUN   source  (17 8, 0.0 s)\n          | not run: cancelled\n"))
            << stopped;
    EXPECT_NE(std::string::npos, stopped.find("3 tests: 1 passed, 0 failed, 0 timed out or lost, 2 not run, "))
            << stopped;
    const std::string xml = readFile(junit);
    EXPECT_NE(std::string::npos, xml.find("tests=\"3\" failures=\"0\" errors=\"0\" skipped=\"2\"")) << xml;

    std::string output;
    EXPECT_EQ(0, atctl({"--json", dir() + "/r.json", "17", "8"}, &output)) << output;
    EXPECT_NE(std::string::npos, output.find("atctl: the agent is still running `17 4 9`, sent ")) << output;
    EXPECT_NE(std::string::npos, output.find("atctl: waiting up to ")) << output;
    // Its own time: the pause of 17 8, not the rest of the scan.
    const size_t at = output.find("PASS      17 8  (17 8, ");
    // Fatal, because the next line does arithmetic on this position.
    ASSERT_NE(std::string::npos, at) << output;
    // The searched text is 23 characters long, so the number of seconds starts at `at + 23`; atof
    // stops at the first character that is not part of it.
    EXPECT_LT(atof(output.c_str() + at + 23), 2.5) << output;
}

TEST_F(AtctlCiTest, AfterATimeoutTheNextRunFindsTheAgentBusy) {
    // With an endless scan the agent stays busy after atctl has given up on it, so the second run
    // cannot get its turn.
    ASSERT_NO_FATAL_FAILURE(startAgent("{\"scan\": {\"endless\": true}}"));
    std::string output;
    EXPECT_EQ(1, atctl({"--timeout", "2", "17", "4", "9"}, &output));
    EXPECT_NE(std::string::npos, output.find("TIMEOUT   17 4 9  (17 4 9, ")) << output;
    // Status 3 and not 1: no test was tried. The wait is bounded by the time-out the earlier run
    // gave its command, 2 s, and not by the default of 300 s.
    EXPECT_EQ(3, atctl({"17", "8"}, &output));
    EXPECT_NE(std::string::npos, output.find("atctl: the agent is still running `17 4 9`, sent ")) << output;
    EXPECT_NE(std::string::npos,
              output.find("atctl: the agent is busy: `17 4 9` has not ended within its time-out of 2 s\n"))
            << output;
    // The agent's console shows each command it takes up, so the missing line proves that 17 8 was
    // held back. The search would match `17 89 0` as well, but this test sends no such command.
    EXPECT_EQ(std::string::npos, readFile(consolePath()).find("get command 17 8")) << "17 8 was sent";
}

TEST_F(AtctlCiTest, SigtermStopsARunWithExit143) {
    ASSERT_NO_FATAL_FAILURE(startAgent("{\"scan\": {\"endless\": true}}"));
    auto run = startAtctl({"17", "4", "9"});
    ASSERT_TRUE(waitForConsole("ATV Scan Waiting Event..."));
    run->signal(SIGTERM);
    // 128 + 15 for SIGTERM, again an ordinary exit after the summary.
    EXPECT_EQ(143, run->wait());
    EXPECT_NE(std::string::npos, run->output().find("NOT RUN   17 4 9  (17 4 9, ")) << run->output();
    // A command cut off in flight reads `cancelled`; one that was not sent reads `not run:
    // cancelled`, as in the SIGINT test above.
    EXPECT_NE(std::string::npos, run->output().find("          | cancelled\n1 test: 0 passed, 0 failed, "))
            << run->output();
}

// A stand-in agent that cannot write its test log: it says so on its
// console, and the test is LOST, a failure of the run.
TEST_F(AtctlCiTest, ALostResultIsLostAndFailsTheRun) {
    const std::string pipe = dir() + "/pipe";
    // This log gets no result line during the test, so the console is the only place where atctl
    // can learn how the command ended.
    const std::string log = writeFile("log", "\n*KR*\nKRSTART\n%%KR%%\n");
    const std::string console = writeFile("console", "");
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
    // Opened before atctl starts, so that it finds a reader on the pipe. Without O_NONBLOCK this
    // open would block until a writer came, and the writer is started further down.
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_LE(0, reader);
    // The thread uses the locals by reference and must be joined before they go. Between here and
    // the join there are only EXPECT checks: an ASSERT would return with the thread still
    // joinable, and its destructor would end the whole process.
    std::thread agent([&] {
        pollfd pfd = {reader, POLLIN, 0};
        std::string line;
        char c = 0;
        // Reads byte by byte up to the newline that ends the command. Each poll waits at most 30
        // s, so the thread does not hang if atctl sends nothing.
        while (line.find('\n') == std::string::npos && poll(&pfd, 1, 30000) > 0 && read(reader, &c, 1) >= 0) {
            if (c != 0) line += c;
            // A read of 0 bytes leaves c untouched; without the reset the previous character would
            // be added again.
            c = 0;
        }
        // Appended after the command has arrived, in the order of the agent's console: the
        // command, its output, then the lost result with its reason. The temporary stream is
        // closed, and so flushed, at the end of the statement.
        std::ofstream(console, std::ios::app) << "get command 17 44\nserviceNum=3\n"
                                              << "AT_LOST \"17 44\" \"write: No space left on device\"\n";
    });
    const std::string plan = writeFile("p.plan", "atv-count 17 44\n");
    const std::string json = dir() + "/r.json";
    std::string output;
    EXPECT_EQ(1, atctl({"--pipe", pipe, "--log", log, "--console", console, "--json", json, plan}, &output));
    agent.join();
    // Only after the join, since the thread reads from this descriptor.
    close(reader);
    EXPECT_NE(std::string::npos, output.find("LOST      atv-count  (17 44, ")) << output;
    // The reason follows `|`, and what the command printed on the console follows `>`.
    EXPECT_NE(std::string::npos, output.find("          | write: No space left on device\n          > serviceNum=3\n"))
            << output;
    EXPECT_NE(std::string::npos, output.find("1 test: 0 passed, 0 failed, 1 timed out or lost, 0 not run, ")) << output;
    EXPECT_EQ("LOST", nlohmann::json::parse(readFile(json))["tests"][0]["verdict"]) << readFile(json);
}

// The test log rotated away, or truncated, in the middle of a run: the
// results after it are in the new file, and atctl reads them there.
TEST_F(AtctlCiTest, ARotatedOrTruncatedLogIsFollowedToTheNewFile) {
    ASSERT_NO_FATAL_FAILURE(startAgent());
    const std::string plan = writeFile("p.plan", "a 17 89 0\nb 17 89 1\nc 17 89 0\n");
    // A rename leaves an open descriptor on the old file, while a truncation keeps the file but
    // puts its end before the place already read. A follower has to notice both.
    const struct {
        const char* name;
        std::function<void(const std::string& log)> replace;
    } cases[] = {
            {"moved away, a new one in its place",
             [](const std::string& log) {
                 ASSERT_EQ(0, rename(log.c_str(), (log + ".1").c_str()));
                 std::ofstream(log).flush();
             }},
            {"truncated", [](const std::string& log) { ASSERT_EQ(0, truncate(log.c_str(), 0)); }},
    };
    for (const auto& c : cases) {
        auto run = startAtctl({"--timeout", "20", plan});
        // With a's result read and b and c to come, the log changes under a run that already has a
        // position in it.
        ASSERT_TRUE(run->waitForOutput("PASS      a  (17 89 0, ")) << c.name;
        c.replace(logPath());
        // A result missed after the change would end as a failure once the 20 s are over, so
        // status 0 means that b and c were read from the new log.
        EXPECT_EQ(0, run->wait()) << c.name << "\n" << run->output();
        EXPECT_NE(std::string::npos, run->output().find("3 tests: 3 passed, ")) << c.name << "\n" << run->output();
    }
}

}  // namespace
}  // namespace koral::test
