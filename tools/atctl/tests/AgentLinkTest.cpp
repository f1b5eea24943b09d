/*
 * Drives a link to the agent over a real named pipe and log file in a temporary folder, with a
 * thread of the test in the agent's place. A command goes into the pipe; the thread reads it and
 * answers by appending to the log or the console file, which the link reads back. Where an agent
 * is needed, it has to be started before the link is opened, because opening refuses a pipe that
 * nobody reads. The settle tests add a note about a command sent earlier, which may still be
 * running.
 */
#include "AgentLink.h"

#include <stdio.h>
#include <time.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "SentNote.h"

namespace atctl {
namespace {

// A stand-in agent: reads one command line from the pipe and then does what
// the test asks, on a thread of its own.
class AgentLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/atctl-test-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        mDir = tmpl;
        // Tests that need a console file set mPaths.console themselves before they open the link.
        mPaths = {mDir + "/pipe", mDir + "/log", ""};
        ASSERT_EQ(0, mkfifo(mPaths.pipe.c_str(), 0600));
        // These are the lines that stand for a fresh start of the agent in the settle test. The
        // file has to exist, as open() refuses a missing log.
        std::ofstream(mPaths.log) << "\n*KR*\nKRSTART\n%%KR%%\n";
    }
    void TearDown() override {
        if (mKeeper >= 0) close(mKeeper);
        // The time-out test has joined the thread already, and some tests start none.
        if (mAgent.joinable()) mAgent.join();
        std::filesystem::remove_all(mDir);
    }

    // Starts the stand-in; `answer` gets the pipe and each command line it read.
    // The pipe is open for reading before this returns, so a writer finds it,
    // and a second writer holds it until openLink, so the stand-in's first
    // read waits for the link instead of seeing no writer at all.
    void startAgent(int commands, std::function<void(int pipe, const std::string& line)> answer) {
        // Opening a pipe for reading normally waits for a writer, and none exists yet; O_NONBLOCK
        // makes it return at once.
        const int fd = open(mPaths.pipe.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_LE(0, fd);
        // Clears O_NONBLOCK again, so a read without data waits instead of failing, which would
        // end the loop below.
        fcntl(fd, F_SETFL, 0);
        mKeeper = open(mPaths.pipe.c_str(), O_WRONLY | O_NONBLOCK);
        ASSERT_LE(0, mKeeper);
        // Everything is captured by value, since the thread goes on after this call has returned.
        mAgent = std::thread([fd, commands, answer] {
            std::string pending;
            for (int done = 0; done < commands;) {
                char c;
                if (read(fd, &c, 1) != 1) break;
                if (c != '\n') {
                    pending += c;
                    continue;
                }
                answer(fd, pending);
                pending.clear();
                done++;
            }
            // From here on the pipe has no reader, which the link sees as an agent that is gone.
            close(fd);
        });
    }
    void openLink(AgentLink& link) {
        std::string error;
        EXPECT_TRUE(link.open(mPaths, &error)) << error;
        close(mKeeper);
        mKeeper = -1;
    }
    void appendLog(const std::string& text) { std::ofstream(mPaths.log, std::ios::app) << text << std::flush; }
    void appendConsole(const std::string& text) { std::ofstream(mPaths.console, std::ios::app) << text << std::flush; }
    void writeNote(long long sentAgo, int timeout, const std::string& command) {
        // The note records how long the log is at this moment, so a test writes the note first and
        // appends the answer afterwards.
        const auto offset = static_cast<long long>(std::filesystem::file_size(mPaths.log));
        std::ofstream(notePath(mPaths.log)) << formatNote({time(nullptr) - sentAgo, timeout, offset, command});
    }
    // settle() on a link to the stand-in: its result, and what it said on the way.
    static bool settle(AgentLink& link, std::string* said, std::string* error) {
        char* text = nullptr;
        size_t size = 0;
        FILE* out = open_memstream(&text, &size);
        const bool settled = link.settle(out, error);
        // The memory stream brings text and size up to date only on a flush or close, so this
        // comes before they are read. The buffer stays the caller's to free.
        fclose(out);
        said->assign(text, size);
        free(text);
        return settled;
    }
    static void noProgress(int, const std::vector<std::string>&) {}

    std::string mDir;
    AgentPaths mPaths;
    std::thread mAgent;
    int mKeeper = -1;
};

TEST_F(AgentLinkTest, RefusesAtOnceWhenNoAgentReads) {
    AgentLink link;
    std::string error;
    EXPECT_FALSE(link.open(mPaths, &error));
    EXPECT_EQ("no agent is reading " + mPaths.pipe, error);
}

TEST_F(AgentLinkTest, RefusesAMissingOrPlainPipe) {
    std::string error;
    AgentPaths missing = mPaths;
    missing.pipe = mDir + "/nothing";
    EXPECT_FALSE(AgentLink().open(missing, &error));
    // Position 0 means that the message begins with this text; what follows it is left open.
    EXPECT_EQ(0u, error.find("no command pipe at " + missing.pipe)) << error;
    AgentPaths plain = mPaths;
    plain.pipe = mPaths.log;
    EXPECT_FALSE(AgentLink().open(plain, &error));
    EXPECT_EQ(mPaths.log + " is not a named pipe", error);
    AgentPaths noLog = mPaths;
    noLog.log = mDir + "/nolog";
    EXPECT_FALSE(AgentLink().open(noLog, &error));
    EXPECT_EQ(0u, error.find("no test log: ")) << error;
}

// The second command begins with the text of the first, "17 8" and "17 89 5", so a result has to
// match the whole command and not only its start.
TEST_F(AgentLinkTest, WaitsForTheResultOfItsOwnCommand) {
    startAgent(2, [this](int, const std::string& line) {
        // A result of somebody else's command comes first and is not taken.
        appendLog("AT_RESULT PASS \"17 9\" \"other\"\nsome free text\n");
        const std::string verdict = line == "17 8" ? "PASS" : "FAIL";
        // The log holds a backslash and an n here, which the link turns back into a real newline:
        // the text read below is "28" and a line break.
        appendLog("AT_RESULT " + verdict + " \"" + line + "\" \"28\\n\"\n");
    });
    AgentLink link;
    openLink(link);
    CommandResult first = link.run("17 8", 10, noProgress);
    EXPECT_EQ(Outcome::Pass, first.outcome);
    EXPECT_EQ("28\n", first.text);
    CommandResult second = link.run("17 89 5", 10, noProgress);
    EXPECT_EQ(Outcome::Fail, second.outcome);
}

TEST_F(AgentLinkTest, MalformedVerdictIsItsOwnOutcome) {
    startAgent(1, [this](int, const std::string& line) {
        appendLog("AT_RESULT MALFORMED \"" + line + "\" \"not a number: x\"\n");
    });
    AgentLink link;
    openLink(link);
    EXPECT_EQ(Outcome::Malformed, link.run("17 1", 10, noProgress).outcome);
}

TEST_F(AgentLinkTest, ReportsAnAgentThatStopsReading) {
    startAgent(1, [](int, const std::string&) {});  // reads the command, then closes the pipe
    AgentLink link;
    openLink(link);
    const CommandResult result = link.run("17 4 9", 60, noProgress);
    EXPECT_EQ(Outcome::AgentGone, result.outcome);
    // Far below the 60 s time-out, so the run ended because the pipe closed and not because time
    // ran out.
    EXPECT_LT(result.seconds, 30);
}

TEST_F(AgentLinkTest, TimesOutAndShowsTheScanProgressMeanwhile) {
    mPaths.console = mDir + "/console";
    std::ofstream(mPaths.console) << "u8Percent = 1\n";  // before the command: not its progress
    bool answered = false;
    int fdHeld = -1;
    std::promise<void> timedOut;
    std::future<void> runEnded = timedOut.get_future();
    startAgent(1, [&](int fd, const std::string&) {
        std::ofstream(mPaths.console, std::ios::app) << "u8Percent = 50\nu32FrequencyKHz = 471250\n" << std::flush;
        fdHeld = fd;
        answered = true;
        runEnded.wait();  // a test that does not end within the time-out; keeps the pipe open meanwhile
    });
    AgentLink link;
    openLink(link);
    std::vector<std::string> seen;
    const CommandResult result = link.run("17 4 9", 1, [&](int, const std::vector<std::string>& lines) {
        seen.insert(seen.end(), lines.begin(), lines.end());
    });
    EXPECT_EQ(Outcome::Timeout, result.outcome);
    EXPECT_EQ("no result after 1 s", result.text);
    timedOut.set_value();
    mAgent.join();
    EXPECT_TRUE(answered);
    EXPECT_NE(-1, fdHeld);
    // The line with 1 percent was in the console before the command, so it must not appear.
    EXPECT_EQ((std::vector<std::string>{"u8Percent = 50", "u32FrequencyKHz = 471250"}), seen);
}

// The agent says on its console that it could not write a result; the
// result it writes later is not taken for the next command's.
TEST_F(AgentLinkTest, ALostResultIsLostWithItsReasonAndItsLateLineIsNotTheNextOnes) {
    mPaths.console = mDir + "/console";
    std::ofstream(mPaths.console) << "printed before the command\n";
    int commands = 0;
    startAgent(2, [&](int, const std::string& line) {
        if (++commands == 1) {
            appendConsole("get command " + line + "\nserviceNum=3\n\nAT_LOST \"" + line +
                          "\" \"cannot write the test log: No space left on device\"\n");
        } else {
            // Both lines name the same command, so its text cannot tell them apart. The first has
            // to be counted against the lost command, which leaves FAIL as the answer to this one.
            appendLog("AT_RESULT PASS \"" + line + "\" \"the lost one, late\"\n");
            appendLog("AT_RESULT FAIL \"" + line + "\" \"its own\"\n");
        }
    });
    AgentLink link;
    openLink(link);
    const CommandResult lost = link.run("17 44", 10, noProgress);
    EXPECT_EQ(Outcome::Lost, lost.outcome);
    EXPECT_EQ("cannot write the test log: No space left on device", lost.text);
    // The echo of the command, the blank line and the AT_LOST line itself are not part of the
    // command's console.
    EXPECT_EQ((std::vector<std::string>{"serviceNum=3"}), lost.console);
    const CommandResult next = link.run("17 44", 10, noProgress);
    EXPECT_EQ(Outcome::Fail, next.outcome);
    EXPECT_EQ("its own", next.text);
}

TEST_F(AgentLinkTest, TheConsoleLinesOfACommandAreAttachedToIt) {
    mPaths.console = mDir + "/console";
    std::ofstream(mPaths.console) << "an earlier line\n";
    startAgent(1, [&](int, const std::string& line) {
        // The console is written before the result, so its lines are already there when the link
        // sees the verdict.
        appendConsole("get command " + line + "\n\n<CI><CheckDigitalTV>[0] :0\nTotal Service number: 4\n");
        appendLog("AT_RESULT PASS \"" + line + "\" \"\"\n");
    });
    AgentLink link;
    openLink(link);
    const CommandResult result = link.run("17 28", 10, noProgress);
    EXPECT_EQ(Outcome::Pass, result.outcome);
    EXPECT_EQ((std::vector<std::string>{"<CI><CheckDigitalTV>[0] :0", "Total Service number: 4"}), result.console);
    EXPECT_GT(result.startEpochMs, 0);
}

TEST_F(AgentLinkTest, SettlesAtOnceWithoutACommandStillRunning) {
    startAgent(1, [](int, const std::string&) {});
    AgentLink link;
    openLink(link);
    std::string said;
    std::string error;
    EXPECT_TRUE(settle(link, &said, &error)) << error;  // no note at all
    // Sent 5 s ago with 60 s allowed, so the command could still be running; only the result in
    // the log shows that it ended.
    writeNote(5, 60, "17 4 9");
    appendLog("AT_RESULT PASS \"17 4 9\" \"\"\n");
    EXPECT_TRUE(settle(link, &said, &error)) << error;  // answered
    writeNote(5, 60, "17 4 9");
    appendLog("\n*KR*\nKRSTART\n%%KR%%\n");
    EXPECT_TRUE(settle(link, &said, &error)) << error;  // the agent started afresh since
    EXPECT_EQ("", said);
}

TEST_F(AgentLinkTest, ACommandPastItsTimeoutMakesTheAgentBusy) {
    startAgent(1, [](int, const std::string&) {});
    // Sent 100 s ago with 60 s allowed: 40 s overdue, so settle() gives up instead of waiting.
    writeNote(100, 60, "17 4 9");
    // A result that comes after the note but names another command does not answer it.
    appendLog("AT_RESULT PASS \"17 8\" \"someone else's\"\n");
    AgentLink link;
    openLink(link);
    std::string said;
    std::string error;
    EXPECT_FALSE(settle(link, &said, &error));
    EXPECT_EQ("atctl: the agent is still running `17 4 9`, sent " + clockTime(time(nullptr) - 100) + "\n", said);
    EXPECT_EQ("the agent is busy: `17 4 9` has not ended within its time-out of 60 s", error);
}

TEST_F(AgentLinkTest, ACommandWithinItsTimeoutIsWaitedFor) {
    startAgent(1, [](int, const std::string&) {});
    // One second of the 60 is gone, which leaves about 59; the check for "waiting up to 5" leaves
    // the last digit open for a slow test.
    writeNote(1, 60, "17 4 9");
    AgentLink link;
    openLink(link);
    // The result comes once settle() says that it waits.
    int fds[2];
    // A pipe lets the other thread read the messages while settle() is still at work.
    ASSERT_EQ(0, pipe(fds));
    // This stream is buffered, so settle() has to flush its message before it waits: the result is
    // written only once that message has been read.
    FILE* messages = fdopen(fds[1], "w");
    std::string said;
    std::thread finisher([&] {
        FILE* in = fdopen(fds[0], "r");
        char line[256];
        while (fgets(line, sizeof line, in) != nullptr) {
            said += line;
            if (said.find("waiting up to") != std::string::npos) break;
        }
        appendLog("AT_RESULT PASS \"17 4 9\" \"\"\n");
        fclose(in);
    });
    std::string error;
    EXPECT_TRUE(link.settle(messages, &error)) << error;
    // Gives the finisher an end of file should the expected message never have come, so that the
    // join cannot hang; said is read only after that join.
    fclose(messages);
    finisher.join();
    EXPECT_NE(std::string::npos, said.find("atctl: the agent is still running `17 4 9`, sent ")) << said;
    EXPECT_NE(std::string::npos, said.find("atctl: waiting up to 5")) << said;
}

}  // namespace
}  // namespace atctl
