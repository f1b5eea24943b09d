// Start-up: the kernel command line decides, the pipe is made afresh, the
// banner reaches the test log before the first command.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "AgentTest.h"

namespace koral::test {
namespace {

using atctl::Outcome;

// The agent is started under different command lines and roots, and either serves its pipe or ends
// with status 0. AgentProcess starts the agent in its constructor, so whatever the agent is to
// find on disk has to be prepared after AgentRoot is made and before AgentProcess is. The tests
// that plant or remove files therefore build both objects themselves instead of calling
// startAgent. The banner is compared with the whole test log, so nothing may be written before it.
const char kBanner[] = "\n*KR*\nKRSTART\n%%KR%%\n";

class AgentStartTest : public AgentTest {};

// The parameter is the full content of the cmdline file, which may have more than one line.
class TokenStartsTest : public AgentTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TokenStartsTest, AnywhereInTheFirstLine) {
    ASSERT_NO_FATAL_FAILURE(startTv("{}"));
    startAgent(GetParam());
    ASSERT_TRUE(mAgent->waitServing());
    struct stat st;
    ASSERT_EQ(0, stat(mRoot->path("/Customer/testpipe").c_str(), &st));
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // mkfifo takes the umask's bits away from the mode it is given, so the full 0777 shows that
    // the mode was set afterwards.
    EXPECT_EQ(0777u, st.st_mode & 0777);
}

// The last value shows that the text is searched for and not compared word by word:
// "xautotest=trueish" contains "autotest=true" and starts the agent.
INSTANTIATE_TEST_SUITE_P(Cmdlines, TokenStartsTest,
                         ::testing::Values("autotest=true", "console=ttyS0 autotest=true quiet\nsecond line",
                                           "xautotest=trueish"));

// `console` is the entire expected console, so an empty string demands that nothing is printed.
struct NoStart {
    const char* name;
    const char* cmdline;  // nullptr: no cmdline file
    const char* console;
};

class NoStartTest : public AgentTest, public ::testing::WithParamInterface<NoStart> {};

// No binder world at all: the agent must end before it looks for a service.
TEST_P(NoStartTest, EndsAtOnceWithStatusZeroAndNoPipe) {
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char tmpl[] = "/tmp/agent-nostart-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    // A std::string cannot be made from a null pointer, so the file is first written empty and
    // then removed for that case.
    mRoot = std::make_unique<AgentRoot>(tmpl, GetParam().cmdline == nullptr ? "" : GetParam().cmdline);
    if (GetParam().cmdline == nullptr) std::filesystem::remove(mRoot->path("/proc/cmdline"));
    mAgent = std::make_unique<AgentProcess>(*mRoot);
    // waitExit gives -1000 for an agent that still runs, so this also catches one that started
    // serving.
    EXPECT_EQ(0, mAgent->waitExit(10000));
    EXPECT_EQ(GetParam().console, mAgent->console());
    EXPECT_FALSE(std::filesystem::exists(mRoot->path("/Customer/testpipe")));
    EXPECT_FALSE(std::filesystem::exists(mRoot->path("/Customer/autotest.log")));
    // The agent object goes first: it refers to mRoot, and its console file lies in the directory
    // removed next.
    mAgent.reset();
    std::filesystem::remove_all(tmpl);
}

// An empty file ends the agent silently, a file that cannot be read with a message. "Misspelt"
// holds two near misses, a capital T and a blank before the equals sign.
INSTANTIATE_TEST_SUITE_P(
    Cmdlines, NoStartTest,
    ::testing::Values(NoStart{"Absent", "console=ttyS0 quiet", ""}, NoStart{"Empty", "", ""},
                      NoStart{"OnlyOnTheSecondLine", "console=ttyS0\nautotest=true", ""},
                      NoStart{"Misspelt", "autotest=True autotest =true", ""},
                      NoStart{"Unreadable", nullptr, "\nAUTO_TEST is Enable, but read cmdline FAIL!!\n\n"}),
    [](const ::testing::TestParamInfo<NoStart>& info) { return info.param.name; });

TEST_F(AgentStartTest, StalePipeIsReplacedAndTheBannerComesFirst) {
    ASSERT_NO_FATAL_FAILURE(startTv("{}"));
    mRoot = std::make_unique<AgentRoot>(mWorld->dir(), kTestCmdline);
    // A regular file at the pipe's path; the S_ISFIFO check below fails if the agent keeps it.
    std::ofstream(mRoot->path("/Customer/testpipe")) << "left over from an earlier run\n";
    mAgent = std::make_unique<AgentProcess>(*mRoot);
    ASSERT_TRUE(mAgent->waitServing());
    struct stat st;
    ASSERT_EQ(0, stat(mRoot->path("/Customer/testpipe").c_str(), &st));
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(kBanner, mRoot->logText());
    EXPECT_EQ(Outcome::Pass, mAgent->run("17 8").outcome);
    // run has returned, so its result line is in the log. The reply's line end is written there as
    // a backslash and an n, which keeps each result on one line.
    EXPECT_EQ(std::string(kBanner) + "AT_RESULT PASS \"17 8\" \"28\\n\"\n", mRoot->logText());
    // Console and log are separate channels, so the result in the log does not mean that the
    // console text has arrived.
    mAgent->waitForConsole("get command 17 8\n\n");
    const std::string console = mAgent->console();
    EXPECT_NE(std::string::npos, console.find("make autotest fifo OK \nUart Auto Test Start\n"
                                              "######auto test loop start##########\n"));
    EXPECT_NE(std::string::npos, console.find("get command 17 8\n\n"));
}

// At start the five services are connected once each, in a fixed order.
TEST_F(AgentStartTest, ServicesAreConnectedOnceEachInOrder) {
    ASSERT_NO_FATAL_FAILURE(startServing("{}"));
    const std::vector<std::string> connects = {"trace: ScanManagerImpl connect()", "trace: TvManager connect()",
                                               "trace: PlayerImpl connect()", "trace: ChannelManager connect()",
                                               "trace: TimerManager connect()"};
    expectInOrder(connects);
    // expectInOrder accepts repeated lines; this count is what makes it once each.
    for (const std::string& line : connects) EXPECT_EQ(1, countOf(mTv->output(), line));
    EXPECT_EQ(0, countOf(mAgent->console(), "Fail to connect"));
}

// Without its folder the pipe cannot be made, changed or opened: each step
// says so and the agent ends with status 0.
TEST_F(AgentStartTest, PipeThatCannotBeMadeEndsTheAgent) {
    ASSERT_NO_FATAL_FAILURE(startTv("{}"));
    mRoot = std::make_unique<AgentRoot>(mWorld->dir(), kTestCmdline);
    // AgentRoot has made this folder, so it can be removed no earlier than here, and no later
    // because the next line starts the agent.
    std::filesystem::remove_all(mRoot->path("/Customer"));
    mAgent = std::make_unique<AgentProcess>(*mRoot);
    EXPECT_EQ(0, mAgent->waitExit(30000));
    const std::string console = mAgent->console();
    EXPECT_NE(std::string::npos, console.find("failed to make autotest fifo \nfailed to chmode! \n")) << console;
    // The failed steps do not stop the start-up: the loop is still announced, and the agent ends
    // when opening the pipe fails.
    EXPECT_NE(std::string::npos, console.find("Uart Auto Test Start\n######auto test loop start##########\n"
                                              "pipe file open failed! \nAUTO TEST READ FAIL.........Break\n"))
        << console;
}

}  // namespace
}  // namespace koral::test
