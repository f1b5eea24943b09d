// The command pipe: reads of at most 128 bytes, writers that come and go,
// lines the framework cannot decode.
#include <fcntl.h>
#include <unistd.h>

#include <sstream>

#include "AgentTest.h"

namespace koral::test {
namespace {

using atctl::Outcome;

class AgentPipeTest : public AgentTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startServing("{}")); }

    // Writes bytes with a writer of its own, in one write.
    void writePipe(const std::string& bytes) {
        const int fd = open(mRoot->path("/Customer/testpipe").c_str(), O_WRONLY | O_NONBLOCK);
        ASSERT_LE(0, fd);
        EXPECT_EQ(ssize_t(bytes.size()), write(fd, bytes.data(), bytes.size()));
        close(fd);
    }
    std::vector<std::string> resultLines() {
        std::vector<std::string> lines;
        std::istringstream in(mRoot->logText());
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("AT_RESULT ", 0) == 0) lines.push_back(line);
        }
        return lines;
    }
};

// Unserved command numbers return at once, so 300 bytes of them are served
// in three reads (128, 128, 44) and every line runs once, in order.
TEST_F(AgentPipeTest, ThreeHundredBytesInOneWriteAreEveryCommandInOrder) {
    std::string bytes;
    std::vector<std::string> expected;
    for (int n = 1000; bytes.size() + 8 <= 300; n++) {
        bytes += "17 " + std::to_string(n) + "\n";
        expected.push_back("AT_RESULT FAIL \"17 " + std::to_string(n) + "\" \"\"");
    }
    bytes.insert(bytes.size() - 1, std::string(300 - bytes.size(), ' '));
    ASSERT_EQ(300u, bytes.size());
    writePipe(bytes);
    mAgent->waitForConsole("get command ", 3);
    // A command of its own after them: its result is the last line.
    EXPECT_EQ(Outcome::Fail, mAgent->run("17 0").outcome);
    expected.push_back("AT_RESULT FAIL \"17 0\" \"\"");
    EXPECT_EQ(expected, resultLines());
    mAgent->waitForConsole("get command ", 4);
    EXPECT_EQ(4, mAgent->occurrences("get command "));
}

TEST_F(AgentPipeTest, AWriterThatSendsNothingLeavesTheLoopServingTheNext) {
    writePipe("");
    writePipe("");
    EXPECT_EQ(Outcome::Pass, mAgent->run("17 8").outcome);
}

TEST_F(AgentPipeTest, MalformedLinesAreAnsweredAndRunNothing) {
    runSteps({
        {"17 x", Outcome::Malformed, "not a number: x"},
        {"17", Outcome::Malformed, "expected TYPE CMD [P0 ... P15]"},
        {"17 1 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17", Outcome::Malformed, "too many parameters: 17 (at most 16)"},
        {"17 1 4294967319", Outcome::Malformed, "number out of range: 4294967319"},
        {"17 8", Outcome::Pass, "28\n"},
    });
    // Nothing reached the TV manager for the bad lines: one source switch only.
    EXPECT_TRUE(mTv->waitForLine("trace: TvManager setInputSource("));
    EXPECT_EQ(1, countOf(mTv->output(), "trace: TvManager setInputSource("));
}

}  // namespace
}  // namespace koral::test
