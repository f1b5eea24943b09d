/*
 * Feeds command bytes to a manager, then checks which commands the recording suite saw and what
 * the log file contains. Framing and malformed lines are tables run through parameterized tests,
 * while the other fixture tests each play one scenario, such as an overlong line or a log
 * continued by a second manager. The last test works on the suite registry alone, without a
 * manager.
 */
#include <unistd.h>

#include "HarnessFixture.h"

namespace {

using namespace harness_test;

// Each chunk becomes one MainCmdHandler call, so the chunk borders are where the input is split.
struct FramingCase {
    const char* name;
    std::vector<std::string> chunks;
    std::vector<int> commands;  // iCmd of each command run, in order
};

class FramingTest : public HarnessTest, public ::testing::WithParamInterface<FramingCase> {};

TEST_P(FramingTest, RunsEveryCompleteLineInOrder) {
    for (const std::string& chunk : GetParam().chunks) feed(chunk);
    std::vector<int> commands;
    for (const AT_CMD& cmd : seen()) commands.push_back(cmd.iCmd);
    EXPECT_EQ(GetParam().commands, commands);
    // One result per command run, so blank and unfinished lines must leave nothing in the log.
    EXPECT_EQ(GetParam().commands.size(), results().size());
}

// "17 1" followed by "2\n" must run command 12 and not command 1. The empty chunk in
// SplitBeforeTheLineEnd is ignored by MainCmdHandler, and the pending "17 3" stays. In the last
// case "17 2" never gets its line end, so only command 1 runs.
INSTANTIATE_TEST_SUITE_P(
    Chunks, FramingTest,
    ::testing::Values(FramingCase{"OneLine", {"17 8\n"}, {8}},
                      FramingCase{"SplitBetweenWords", {"17 4", " 9\n"}, {4}},
                      FramingCase{"SplitInsideANumber", {"17 1", "2\n"}, {12}},
                      FramingCase{"SplitBeforeTheLineEnd", {"17 3", "", "\n"}, {3}},
                      FramingCase{"SeveralInOneChunk", {"17 1\n17 2\n17 3\n"}, {1, 2, 3}},
                      FramingCase{"SeveralAcrossChunks", {"17 1\n17", " 2\n17 3", "\n"}, {1, 2, 3}},
                      FramingCase{"ByteByByte", {"1", "7", " ", "4", "4", "\n"}, {44}},
                      FramingCase{"CarriageReturns", {"17 5\r\n", "  17 7  \r\n"}, {5, 7}},
                      FramingCase{"BlankLinesRunNothing", {"\n\n  \t\n17 9\n\r\n"}, {9}},
                      FramingCase{"UnfinishedLineWaits", {"17 1\n17 2"}, {1}}),
    [](const ::testing::TestParamInfo<FramingCase>& info) { return info.param.name; });

// The first line gives one parameter, so the other fifteen must read 0; the second fills all
// sixteen and includes both limits of a 32-bit int.
TEST_F(HarnessTest, DecodesTypeCommandAndParameters) {
    feed("17 4 9\n17 1 -1 2147483647 -2147483648 4 5 6 7 8 9 10 11 12 13 14 15 16\n");
    ASSERT_EQ(2u, seen().size());
    EXPECT_EQ(17, seen()[0].iCmdType);
    EXPECT_EQ(4, seen()[0].iCmd);
    EXPECT_EQ(9, seen()[0].pnCmdPara[0]);
    for (int i = 1; i < AT_CMD::kMaxParams; i++) EXPECT_EQ(0, seen()[0].pnCmdPara[i]) << i;
    // The lowest int is written as a subtraction because the literal 2147483648 does not fit an
    // int.
    const int expected[AT_CMD::kMaxParams] = {-1, 2147483647, -2147483647 - 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    for (int i = 0; i < AT_CMD::kMaxParams; i++) EXPECT_EQ(expected[i], seen()[1].pnCmdPara[i]) << i;
}

struct MalformedCase {
    const char* name;
    std::string line;
    std::string result;
};

class MalformedTest : public HarnessTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedTest, GetsAResultLineAndRunsNothing) {
    // The good line shows that a malformed one does not disturb what follows it.
    feed(GetParam().line + "\n17 1\n");
    EXPECT_EQ(1u, seen().size());  // only the good line after it
    const std::vector<std::string> lines = results();
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(GetParam().result, lines[0]);
    EXPECT_EQ("AT_RESULT PASS \"17 1\" \"cmd=1\\n\"", lines[1]);
}

// The expected text is escaped twice, once for C++ and once as the log escapes it. Strings with an
// explicit length keep bytes that a plain literal could lose: the 5 in NulByte includes the zero
// byte, which would otherwise end the string. The number cases sit one past each int limit, and
// Huge lies beyond long long as well.
INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedTest,
    ::testing::Values(
        MalformedCase{"Word", "hello", "AT_RESULT MALFORMED \"hello\" \"expected TYPE CMD [P0 ... P15]\""},
        MalformedCase{"TypeOnly", "17", "AT_RESULT MALFORMED \"17\" \"expected TYPE CMD [P0 ... P15]\""},
        MalformedCase{"NotANumber", "17 x 9", "AT_RESULT MALFORMED \"17 x 9\" \"not a number: x\""},
        MalformedCase{"Hex", "17 0x10", "AT_RESULT MALFORMED \"17 0x10\" \"not a number: 0x10\""},
        MalformedCase{"Fraction", "17 1.5", "AT_RESULT MALFORMED \"17 1.5\" \"not a number: 1.5\""},
        MalformedCase{"LoneSign", "17 1 -", "AT_RESULT MALFORMED \"17 1 -\" \"not a number: -\""},
        MalformedCase{"TooBig", "17 2147483648", "AT_RESULT MALFORMED \"17 2147483648\" \"number out of range: 2147483648\""},
        MalformedCase{"TooSmall", "17 1 -2147483649",
                      "AT_RESULT MALFORMED \"17 1 -2147483649\" \"number out of range: -2147483649\""},
        MalformedCase{"Huge", "17 1 99999999999999999999999",
                      "AT_RESULT MALFORMED \"17 1 99999999999999999999999\" \"number out of range: 99999999999999999999999\""},
        MalformedCase{"SeventeenParameters", "17 1 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17",
                      "AT_RESULT MALFORMED \"17 1 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17\" "
                      "\"too many parameters: 17 (at most 16)\""},
        MalformedCase{"ControlBytesEscaped", std::string("17 \x01\"\\", 6),
                      "AT_RESULT MALFORMED \"17 \\x01\\\"\\\\\" \"not a number: \\x01\\\"\\\\\""},
        MalformedCase{"NulByte", std::string("17 1\0", 5), "AT_RESULT MALFORMED \"17 1\\x00\" \"not a number: 1\\x00\""}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });

TEST_F(HarnessTest, OverlongLineIsMalformedAndTheNextLineStillRuns) {
    // 2005 bytes without a line end: the framer keeps the first 1024 and marks the line too long.
    // The next chunk's sevens still belong to that line and are discarded; its line end reports
    // the line and clears the mark, so "17 3" runs.
    feed("17 1 " + std::string(2000, '7'));
    feed(std::string(100, '7') + "\n17 3\n");
    const std::vector<std::string> lines = results();
    ASSERT_EQ(2u, lines.size());
    // The echo is cut to 64 bytes: the 5 of "17 1 " and 59 sevens.
    EXPECT_EQ("AT_RESULT MALFORMED \"17 1 " + std::string(59, '7') + "...\" \"line too long (at most 1024 bytes)\"",
              lines[0]);
    EXPECT_EQ("AT_RESULT PASS \"17 3\" \"cmd=3\\n\"", lines[1]);
    ASSERT_EQ(1u, seen().size());
}

TEST_F(HarnessTest, ResultLineCarriesVerdictEchoAndTheTestsText) {
    // Odd command 1 passes, even command 2 fails, and type 18 has no suite. The three spaces in
    // the first line must survive in its echo.
    feed("17   1\n17 2 5\n18 1\n");
    const std::vector<std::string> lines = results();
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("AT_RESULT PASS \"17   1\" \"cmd=1\\n\"", lines[0]);
    EXPECT_EQ("AT_RESULT FAIL \"17 2 5\" \"cmd=2\\n\"", lines[1]);
    EXPECT_EQ("AT_RESULT FAIL \"18 1\" \"no test suite for command type 18\"", lines[2]);
}

// Outside a command, text goes to the file unescaped, with its line ends. As the banner ends with
// one, the result line follows without an extra blank line.
TEST_F(HarnessTest, TextOutsideACommandIsWrittenAsItIs) {
    mManager->WriteLog("\n*KR*\n", false);
    mManager->WriteLog("KRSTART\n", false);
    mManager->WriteLog("%%KR%%\n", false);
    mManager->FlushLog();
    EXPECT_EQ("\n*KR*\nKRSTART\n%%KR%%\n", logText());
    feed("17 3\n");
    EXPECT_EQ("\n*KR*\nKRSTART\n%%KR%%\nAT_RESULT PASS \"17 3\" \"cmd=3\\n\"\n", logText());
}

// The result is 5003 characters, which Log must size by measuring and not cut to a fixed buffer.
TEST_F(HarnessTest, FormattedTextIsWrittenWhole) {
    const std::string longText(5000, 'k');
    mManager->Log("%s=%d\n", longText.c_str(), 7);
    mManager->FlushLog();
    EXPECT_EQ(longText + "=7\n", logText());
}

TEST_F(HarnessTest, LogIsAppendedAcrossManagers) {
    feed("17 1\n");
    // Emptied before the new manager is made; a single reset would destroy the old one last and
    // leave m_instance null.
    mManager.reset();
    mManager.reset(new TestCmdManager);
    mManager->Setup();
    feed("17 3\n");
    EXPECT_EQ(2u, results().size());
}

TEST_F(HarnessTest, DefaultReceiverServesStandardInputUntilItEnds) {
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    // Kept so that the real standard input can be put back for later tests.
    const int savedStdin = dup(STDIN_FILENO);
    dup2(fds[0], STDIN_FILENO);
    close(fds[0]);
    const std::string bytes = "17 1\n17 2\n";
    // The few bytes fit into the pipe's buffer, so writing before anyone reads does not block.
    ASSERT_EQ(ssize_t(bytes.size()), write(fds[1], bytes.data(), bytes.size()));
    // With the write end still open, CmdReceiver would wait for more input instead of seeing the
    // end.
    close(fds[1]);
    mManager->CmdReceiver();
    dup2(savedStdin, STDIN_FILENO);
    close(savedStdin);
    EXPECT_EQ(2u, results().size());
}

// No command is run, so the recording suites need no manager instance here. Setting type 17 again
// replaces its suite, and one suite may serve two types.
TEST(TestSuiteManagerTest, KeepsOneSuitePerType) {
    OneSuiteManager manager;
    RecordingSuite other;
    EXPECT_EQ(nullptr, manager.GetTestSuite(17));
    manager.SetupAllTestSuite();
    EXPECT_EQ(&manager.suite, manager.GetTestSuite(17));
    manager.SetTestSuite(17, &other);
    manager.SetTestSuite(46, &manager.suite);
    EXPECT_EQ(&other, manager.GetTestSuite(17));
    EXPECT_EQ(&manager.suite, manager.GetTestSuite(46));
    EXPECT_EQ(nullptr, manager.GetTestSuite(18));
}

}  // namespace
