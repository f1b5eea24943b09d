// A TV reached over a shell: a real OpenSSH server on 127.0.0.1 in front of
// the simulated TV, and a shell wrapper whose link the test cuts.
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "AtctlWorld.h"
#include "SshServer.h"

namespace koral::test {
namespace {

class AtctlViaTest : public AtctlWorld {
protected:
    // The link command: a shell script of `body` after its #! line, made executable.
    void writeLink(const std::string& body, std::string* via) {
        *via = writeFile("via.sh", "#!/bin/sh\n" + body);
        ASSERT_EQ(0, chmod(via->c_str(), 0700));
    }
};

TEST_F(AtctlViaTest, APlanOverSshAndTheBusyAgentBehindIt) {
    // Skips instead of failing where the SSH server is not installed; the other tests of this
    // suite do without it.
    if (!SshServer::installed()) GTEST_SKIP() << "no " SSHD_PATH ": scripts/setup.sh installs openssh-server";
    SshServer sshd;
    std::string error;
    ASSERT_TRUE(sshd.start(dir(), &error)) << error;
    ASSERT_NO_FATAL_FAILURE(startAgent());
    // Over a link the paths are spelled out: the pipe, the log and the console of the simulated
    // TV.
    const std::vector<std::string> tv = {"--via", sshd.via(), "--pipe",    pipePath(),
                                         "--log", logPath(),  "--console", consolePath()};
    // Puts the link options in front of a run's own arguments. `args` is a copy, so the caller's
    // list stays as it is.
    auto over = [&](std::vector<std::string> args) {
        args.insert(args.begin(), tv.begin(), tv.end());
        return args;
    };
    const std::string plan = writeFile("tv.plan", "route-dvbt 17 89 0\natv-count 17 44\nroute-5 17 89 5\n");
    const std::string junit = dir() + "/tv1.xml";
    std::string output;
    EXPECT_EQ(1, atctl(over({"--junit", junit, plan}), &output));
    EXPECT_NE(std::string::npos, output.find("PASS      route-dvbt  (17 89 0, ")) << output;
    EXPECT_NE(std::string::npos, output.find("          | E_ROUTE_DVBT\n")) << output;
    EXPECT_NE(std::string::npos, output.find("PASS      atv-count  (17 44, ")) << output;
    EXPECT_NE(std::string::npos, output.find("          > serviceNum=")) << output;
    EXPECT_NE(std::string::npos, output.find("FAIL      route-5  (17 89 5, ")) << output;
    EXPECT_NE(std::string::npos, output.find("3 tests: 2 passed, 1 failed, ")) << output;
    // The suite is named after tv.plan, not after the link.
    EXPECT_NE(std::string::npos, readFile(junit).find("<testsuite name=\"tv\" tests=\"3\" failures=\"1\""));

    // The note of the last command is on the TV's side, and a later run reads it there.
    ASSERT_EQ("ok", mTv->control("scan-endless on"));
    // The scan was made endless through the running simulator, without restarting the agent, so
    // the command is still in flight after its 2 s.
    EXPECT_EQ(1, atctl(over({"--timeout", "2", "17", "4", "9"}), &output));
    EXPECT_NE(std::string::npos, output.find("TIMEOUT   17 4 9  (17 4 9, ")) << output;
    // The note lies beside the log and holds the time-out, here 2, with which the command was
    // sent.
    EXPECT_NE(std::string::npos, readFile(logPath() + ".sent").find(" 2 ")) << readFile(logPath() + ".sent");
    // Nothing but that note and the log links the two runs, so status 3 shows that the note was
    // read back over the link.
    EXPECT_EQ(3, atctl(over({"17", "8"}), &output));
    EXPECT_NE(std::string::npos, output.find("atctl: the agent is still running `17 4 9`, sent ")) << output;
}

// The link's commands run through a wrapper that notes their process ids, so
// that the test can cut the link in the middle of a test.
TEST_F(AtctlViaTest, ALostLinkIsExitThreeNotATestFailure) {
    ASSERT_NO_FATAL_FAILURE(startAgent());
    ASSERT_EQ("ok", mTv->control("scan-endless on"));
    const std::string pids = dir() + "/pids";
    std::string via;
    ASSERT_NO_FATAL_FAILURE(writeLink("echo $$ >> " + pids + "\nexec sh -c \"$1\"\n", &via));
    const std::string plan = writeFile("p.plan", "route-dvbt 17 89 0\nscan 17 4 9\nsource 17 8\n");
    auto run = startAtctl({"--via", via, "--pipe", pipePath(), "--log", logPath(), plan});
    ASSERT_TRUE(waitForConsole("ATV Scan Waiting Event..."));
    std::ifstream in(pids);
    for (int pid; in >> pid;) kill(pid, SIGKILL);
    EXPECT_EQ(3, run->wait());
    const std::string output = run->output();
    EXPECT_NE(std::string::npos, output.find("PASS      route-dvbt  (17 89 0, ")) << output;
    EXPECT_NE(std::string::npos, output.find("NO AGENT  scan  (17 4 9, ")) << output;
    EXPECT_NE(std::string::npos, output.find("NOT RUN   source  (17 8, 0.0 s)\n          | not sent: no agent\n"))
            << output;
    EXPECT_NE(std::string::npos, output.find("3 tests: 1 passed, 0 failed, 0 timed out or lost, 2 not run, "))
            << output;
    EXPECT_NE(std::string::npos, output.find("the link to the TV through `" + via + "` was lost")) << output;
}

TEST_F(AtctlViaTest, ALinkThatDoesNotComeUpIsExitThree) {
    std::string output;
    // `false` ends at once with status 1, which is the status named in the message. No agent is
    // needed, as the run gets no further.
    EXPECT_EQ(3, atctl({"--via", "false", "17", "8"}, &output));
    EXPECT_EQ(0u, output.find("atctl: cannot follow the test log through `false`: exit status 1\n")) << output;
    ASSERT_NO_FATAL_FAILURE(startAgent());
    // `sh -c` is a link that works: it runs the commands on this machine. What is missing is the
    // pipe behind it, and the message must say so instead of blaming the link.
    EXPECT_EQ(3, atctl({"--via", "sh -c", "--pipe", dir() + "/nopipe", "--log", logPath(), "17", "8"}, &output));
    EXPECT_EQ(0u, output.find("atctl: no command pipe at " + dir() + "/nopipe; is atagent running?\n")) << output;
}

// Whether `pid` has ended: gone, or a zombie its new parent has not reaped yet.
bool ended(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const size_t state = line.rfind(") ");
    return state != std::string::npos && line[state + 2] == 'Z';
}

TEST_F(AtctlViaTest, TheDiagnosesSayWhatTheLinkDid) {
    ASSERT_NO_FATAL_FAILURE(startAgent());
    const std::string pids = dir() + "/pids";
    const struct {
        const char* name;
        std::string script;
        std::string said;
    } cases[] = {
            {"garbage", "printf '\\033[31m\\001%0300d\\n' 0\nexit 0\n",
             "printed what is not atctl's: \"\\x1b[31m\\x01000"},
            // Ended, with a child that holds the output open: not waited for, and the child ended with it.
            {"a child holds the output", "(echo $$ >>" + pids + "; exec sleep 100) &\nexit 0\n", ": exit status 0\n"},
    };
    for (const auto& c : cases) {
        std::string via;
        ASSERT_NO_FATAL_FAILURE(writeLink(c.script, &via));
        std::string output;
        EXPECT_EQ(3, atctl({"--via", via, "--pipe", pipePath(), "--log", logPath(), "17", "8"}, &output)) << c.name;
        EXPECT_NE(std::string::npos, output.find(c.said)) << c.name << "\n" << output;
        EXPECT_EQ(std::string::npos, output.find('\033')) << c.name;
    }
    std::ifstream in(pids);
    int children = 0;
    for (int pid; in >> pid; children++) EXPECT_TRUE(ended(pid)) << pid;
    EXPECT_EQ(1, children);
}

// A reader that freezes after its first line: the result is written on the
// TV, and never reaches atctl.
TEST_F(AtctlViaTest, ATimeoutOfAFrozenLinkSaysTheLogHoldsTheResult) {
    ASSERT_NO_FATAL_FAILURE(startAgent());
    std::string via;
    ASSERT_NO_FATAL_FAILURE(writeLink("case \"$1\" in *'tail -n 0'*) sh -c \"$1\" | { head -n 1; exec sleep 100; } ;;\n"
                                      "*) exec sh -c \"$1\" ;; esac\n",
                                      &via));
    std::string output;
    EXPECT_EQ(1, atctl({"--via", via, "--pipe", pipePath(), "--log", logPath(), "--timeout", "3", "17", "89", "0"},
                       &output));
    EXPECT_NE(std::string::npos, output.find("TIMEOUT   17 89 0  (17 89 0, ")) << output;
    EXPECT_NE(std::string::npos,
              output.find("| no result after 3 s, but the test log holds its result, which did not reach atctl: "
                          "AT_RESULT PASS \"17 89 0\" "))
            << output;
}

// A reader that shows an old result line once the command is sent, as tail
// -F does with a replaced file: it is not this run's result.
TEST_F(AtctlViaTest, AnOldResultLineOnTheLinkIsNotTheCommandsResult) {
    ASSERT_NO_FATAL_FAILURE(startAgent());
    ASSERT_EQ("ok", mTv->control("scan-endless on"));
    std::string via;
    ASSERT_NO_FATAL_FAILURE(writeLink("case \"$1\" in *'tail -n 0'*) sh -c \"$1\" | {\n"
                                      "  head -n 1\n"
                                      "  while ! grep -q 'get command 17 4 9' " +
                                              consolePath() +
                                              "; do sleep 0.1; done\n"
                                              "  echo 'AT_RESULT PASS \"17 4 9\" \"an old run of it\"'\n"
                                              "  exec cat; } ;;\n"
                                              "*) exec sh -c \"$1\" ;; esac\n",
                                      &via));
    std::string output;
    EXPECT_EQ(1, atctl({"--via", via, "--pipe", pipePath(), "--log", logPath(), "--timeout", "3", "17", "4", "9"},
                       &output));
    EXPECT_NE(std::string::npos, output.find("TIMEOUT   17 4 9  (17 4 9, ")) << output;
    EXPECT_EQ(std::string::npos, output.find("an old run of it")) << output;
}

// A link whose commands ignore SIGTERM: the run still ends, and so do they.
TEST_F(AtctlViaTest, LinkCommandsThatIgnoreSigtermAreEndedAllTheSame) {
    ASSERT_NO_FATAL_FAILURE(startAgent());
    const std::string pids = dir() + "/pids";
    std::string via;
    ASSERT_NO_FATAL_FAILURE(writeLink("trap '' TERM\necho $$ >> " + pids + "\nexec sh -c \"$1\"\n", &via));
    std::string output;
    EXPECT_EQ(0, atctl({"--via", via, "--pipe", pipePath(), "--log", logPath(), "17", "8"}, &output)) << output;
    std::ifstream in(pids);
    int commands = 0;
    for (int pid; in >> pid; commands++) EXPECT_TRUE(ended(pid)) << pid;
    EXPECT_EQ(4, commands);  // the reader, the writer, the note's reading and the result's check
}

}  // namespace
}  // namespace koral::test
