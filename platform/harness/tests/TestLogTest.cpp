// The test log loses nothing: a file that stops taking bytes (the file size
// limit cuts a write short and then refuses, as a full disk does), a file
// rotated or deleted under the agent, text that leaves a line unended.
#include <signal.h>
#include <stdio.h>
#include <sys/resource.h>
#include <unistd.h>

#include <functional>
#include <thread>

#include "HarnessFixture.h"

namespace {

using namespace harness_test;

// The process's standard output, caught while the object lives.
class Console {
public:
    Console() {
        fflush(stdout);
        int fds[2];
        EXPECT_EQ(0, pipe(fds));
        mSaved = dup(STDOUT_FILENO);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[1]);
        mReader = std::thread([this, fd = fds[0]] {
            char buffer[4096];
            for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) mText.append(buffer, size_t(n));
            close(fd);
        });
    }
    ~Console() { stop(); }
    // Everything printed so far; the output goes back where it went before.
    std::string stop() {
        if (mSaved >= 0) {
            fflush(stdout);
            dup2(mSaved, STDOUT_FILENO);
            close(mSaved);
            mSaved = -1;
            mReader.join();
        }
        return mText;
    }

private:
    int mSaved = -1;
    std::thread mReader;
    std::string mText;
};

// Files of this process hold at most `bytes` while the object lives: a write
// across the limit lands in part, the next one fails with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(off_t bytes) {
        getrlimit(RLIMIT_FSIZE, &mSaved);
        mSavedHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = mSaved;
        limit.rlim_cur = rlim_t(bytes);
        EXPECT_EQ(0, setrlimit(RLIMIT_FSIZE, &limit));
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &mSaved);
        signal(SIGXFSZ, mSavedHandler);
    }

private:
    rlimit mSaved;
    sighandler_t mSavedHandler;
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

int countOf(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) n++;
    return n;
}

// The result line of "17 CMD" as the recording suite makes it.
std::string result(int cmd) {
    return std::string("AT_RESULT ") + (cmd % 2 == 1 ? "PASS" : "FAIL") + " \"17 " + std::to_string(cmd) +
           "\" \"cmd=" + std::to_string(cmd) + "\\n\"";
}

std::string lost(int cmd, const char* reason) {
    return "AT_LOST \"17 " + std::to_string(cmd) + "\" \"" + reason + "\"";
}

using TestLogTest = HarnessTest;

// Room for the first result and the start of the second: the second is cut
// short, every later one refused until the limit is lifted.
TEST_F(TestLogTest, ResultsAFullFileRefusesAreToldAndWrittenWhenThereIsRoomAgain) {
    feed("17 1\n");
    const off_t room = off_t(logText().size() + result(2).size() + 1 + 10);
    Console console;
    {
        FileSizeLimit limit(room);
        for (int cmd = 2; cmd <= 40; cmd++) feed("17 " + std::to_string(cmd) + "\n");
        feed("17 \"x\\\n");
    }
    feed("17 41\n");
    const std::vector<std::string> told = linesOf(console.stop());

    std::vector<std::string> expected;
    for (int cmd = 1; cmd <= 40; cmd++) expected.push_back(result(cmd));
    expected.push_back("AT_RESULT MALFORMED \"17 \\\"x\\\\\" \"not a number: \\\"x\\\\\"");
    expected.push_back(result(41));
    EXPECT_EQ(expected, linesOf(logText()));

    const std::string failing = "test log " + logPath() + ": File too large";
    ASSERT_LE(2u, told.size());
    EXPECT_EQ(0u, told.front().rfind(failing, 0)) << told.front();
    std::vector<std::string> lostLines;
    for (int cmd = 3; cmd <= 40; cmd++) lostLines.push_back(lost(cmd, "File too large"));
    lostLines.push_back("AT_LOST \"17 \\\"x\\\\\" \"File too large\"");
    EXPECT_EQ(lostLines, std::vector<std::string>(told.begin() + 1, told.end() - 1));
    EXPECT_EQ("test log " + logPath() + ": written again", told.back());
}

TEST_F(TestLogTest, BeyondTheWaitingBoundResultsAreDroppedAndTheConsoleSaysWhich) {
    const int bound = 1024;
    Console console;
    {
        FileSizeLimit limit(0);
        for (int cmd = 1; cmd <= bound + 2; cmd++) feed("17 " + std::to_string(cmd) + "\n");
    }
    mManager->FlushLog();
    const std::string told = console.stop();

    std::vector<std::string> expected;
    for (int cmd = 1; cmd <= bound; cmd++) expected.push_back(result(cmd));
    EXPECT_EQ(expected, linesOf(logText()));
    for (int cmd = 1; cmd <= bound + 2; cmd++) EXPECT_EQ(1, countOf(told, lost(cmd, "File too large") + "\n")) << cmd;
    for (int cmd = bound + 1; cmd <= bound + 2; cmd++) {
        const std::string dropped = "test log " + logPath() + ": 1024 entries wait already; the result of \"17 " +
                                    std::to_string(cmd) + "\" is dropped\n";
        EXPECT_EQ(1, countOf(told, dropped)) << told.substr(told.size() > 2000 ? told.size() - 2000 : 0);
    }
}

TEST_F(TestLogTest, WhatNeverReachedTheFileIsToldWhenTheLogEnds) {
    Console console;
    {
        FileSizeLimit limit(0);
        feed("17 1\n17 2\n");
        mManager.reset();
    }
    EXPECT_EQ(1, countOf(console.stop(), "test log " + logPath() + ": entries waiting, never written: 2\n"));
}

TEST_F(TestLogTest, ALogThatCannotBeOpenedGetsItsResultsOnceItCan) {
    std::filesystem::remove_all(mRoot + "/Customer");
    Console console;
    feed("17 1\n");
    std::filesystem::create_directory(mRoot + "/Customer");
    feed("17 3\n");
    const std::string told = console.stop();
    EXPECT_EQ(std::vector<std::string>({result(1), result(3)}), linesOf(logText()));
    EXPECT_EQ(1, countOf(told, lost(1, "No such file or directory") + "\n")) << told;
    EXPECT_EQ(0, countOf(told, "AT_LOST \"17 3\""));
}

TEST_F(TestLogTest, AResultAfterTextWithoutALineEndStartsALineOfItsOwn) {
    mManager->WriteLog("no line end", false);
    feed("17 1\n");
    EXPECT_EQ("no line end\n" + result(1) + "\n", logText());
}

struct RotationCase {
    const char* name;
    std::function<void(const std::string& log)> change;
    std::string before;  // what the file at the path holds before the next result
};

class RotationTest : public HarnessTest, public ::testing::WithParamInterface<RotationCase> {};

void replaceWith(const std::string& log, const std::string& text) {
    std::ofstream(log + ".new") << text;
    std::filesystem::rename(log + ".new", log);
}

TEST_P(RotationTest, TheNextResultGoesToTheFileThePathNames) {
    feed("17 1\n");
    GetParam().change(logPath());
    feed("17 3\n");
    EXPECT_EQ(GetParam().before + result(3) + "\n", logText());
}

INSTANTIATE_TEST_SUITE_P(
        Changes, RotationTest,
        ::testing::Values(RotationCase{"Deleted", [](const std::string& log) { std::filesystem::remove(log); }, ""},
                          RotationCase{"RenamedAway",
                                       [](const std::string& log) { std::filesystem::rename(log, log + ".1"); }, ""},
                          RotationCase{"ReplacedByAnEmptyFile",
                                       [](const std::string& log) {
                                           std::filesystem::remove(log);
                                           std::ofstream{log};
                                       },
                                       ""},
                          RotationCase{"ReplacedByAnother", [](const std::string& log) { replaceWith(log, "kept\n"); },
                                       "kept\n"},
                          RotationCase{"ReplacedByAnUnendedLine",
                                       [](const std::string& log) { replaceWith(log, "kept"); }, "kept\n"},
                          RotationCase{"EmptiedInPlace",
                                       [](const std::string& log) { std::filesystem::resize_file(log, 0); }, ""}),
        [](const ::testing::TestParamInfo<RotationCase>& info) { return info.param.name; });

// A result cut short in a file that is then rotated is written whole in the
// new one: its start stays in the old file.
TEST_F(TestLogTest, AResultCutShortAndThenRotatedIsWrittenWholeInTheNewFile) {
    feed("17 1\n");
    Console console;
    {
        FileSizeLimit limit(off_t(logText().size() + 10));
        feed("17 2\n");
    }
    std::filesystem::rename(logPath(), logPath() + ".1");
    feed("17 3\n");
    console.stop();
    EXPECT_EQ(result(1) + "\n" + result(2).substr(0, 10), fileText(logPath() + ".1"));
    EXPECT_EQ(result(2) + "\n" + result(3) + "\n", logText());
}

// Bytes someone else appended after a result cut short: the result is
// written again whole, on a line of its own, instead of going on after them.
TEST_F(TestLogTest, AResultCutShortAndThenFollowedByOtherTextIsWrittenWholeOnALineOfItsOwn) {
    Console console;
    {
        FileSizeLimit limit(10);
        feed("17 1\n");
    }
    std::ofstream(logPath(), std::ios::app) << "other";
    feed("17 3\n");
    console.stop();
    EXPECT_EQ(result(1).substr(0, 10) + "other\n" + result(1) + "\n" + result(3) + "\n", logText());
}

}  // namespace
