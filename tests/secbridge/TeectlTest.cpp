// teectl as a person uses it: wrong lines are refused before the library starts, with a
// short usage line; an absent simulator is named; session numbers are the ones list shows.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "securefixture/RunTool.h"
#include "securefixture/SecureSim.h"

namespace {

using securefixture::runTool;
using securefixture::SecureSim;
using securefixture::SimOptions;
using securefixture::ToolResult;

ToolResult teectl(const std::vector<std::string> &args)
{
    std::vector<std::string> argv = {TEECTL_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return runTool(argv);
}

// Splits at newlines. A newline at the end adds no empty line, and a last line without one still
// counts, so the size is the number of lines a reader sees.
std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> out;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// The System V objects of this IPC namespace, as `ipcs` lists them: kind, key and id.
std::set<std::string> ipcObjects()
{
    // Keeps only the first two columns, since others, such as attach counts and times, change
    // while the objects stay the same.
    std::set<std::string> objects;
    for (const char *kind : {"shm", "sem", "msg"}) {
        std::ifstream table(std::string("/proc/sysvipc/") + kind);
        std::string line;
        std::getline(table, line);  // the heading
        while (std::getline(table, line)) {
            std::istringstream fields(line);
            std::string key, id;
            fields >> key >> id;
            objects.insert(std::string(kind) + " " + key + " " + id);
        }
    }
    return objects;
}

class Teectl : public ::testing::Test {
protected:
    SecureSim sim;
};

TEST_F(Teectl, WrongLinesAreRefusedBeforeTheLibraryStarts)
{
    const std::string usage = "usage: teectl [-m MMAPFILE] [-d LEVEL] COMMAND [ARGS] (teectl --help lists the commands)";
    const struct {
        std::vector<std::string> args;
        std::string error;
        std::string usage;
    } cases[] = {
        {{}, "teectl: no command given", usage},
        {{"--bogus", "list"}, "teectl: unknown option --bogus", usage},
        {{"-x", "list"}, "teectl: unknown option -x", usage},
        {{"-m"}, "teectl: option -m needs a value", usage},
        {{"-d", "x", "list"}, "teectl: debug level must be a number", usage},
        {{"frobnicate"}, "teectl: unknown command frobnicate", usage},
        {{"close"}, "teectl: wrong number of operands for close", "usage: teectl close SESSION"},
        {{"close", "one"}, "teectl: session must be a number: one", "usage: teectl close SESSION"},
        {{"lock", "now"}, "teectl: wrong number of operands for lock", "usage: teectl lock"},
        {{"invoke", "1", "x13"}, "teectl: command must be a number: x13", ""},
        {{"invoke", "1", "13", "--out-fil", "f"}, "teectl: unknown option --out-fil for invoke", ""},
        {{"invoke", "1", "13", "--in", "zz"}, "teectl: --in takes hex bytes", ""},
        {{"invoke", "1", "13", "--in-type", "weird"}, "teectl: unknown memory type weird", ""},
        {{"invoke", "1", "13", "--out"}, "teectl: option --out needs a value", ""},
        {{"invoke", "1", "13", "--cap", "4"}, "teectl: unknown option --cap for invoke", ""},
        {{"read", "1", "/nonexistent/file"}, "teectl: cannot read /nonexistent/file", ""},
        {{"write", "1", "/tmp/x.sec", "/nonexistent/data"}, "teectl: cannot read /nonexistent/data", ""},
        {{"reencrypt", "1", "/nonexistent/file", "drm", "--cmd", "-1"}, "teectl: cannot read /nonexistent/file", ""},
    };
    for (const auto &c : cases) {
        auto r = teectl(c.args);
        std::string shown = c.args.empty() ? "(none)" : c.args[0] + " ...";
        EXPECT_EQ(r.exitCode, 2) << shown;
        auto err = lines(r.err);
        ASSERT_EQ(err.size(), 2u) << "the error and a short usage, not the whole help: " << r.err;
        EXPECT_EQ(err[0], c.error) << shown;
        EXPECT_EQ(err[1], c.usage.empty() ? err[1] : c.usage) << shown;
        EXPECT_EQ(err[1].rfind("usage: teectl ", 0), 0u) << shown;
        EXPECT_EQ(r.out, "") << "the library started: " << shown;
    }
    EXPECT_EQ(sim.stats().requests, 0u);
}

// Whatever the command, nothing is made in the namespace: no session table, no lock.
TEST_F(Teectl, AbsentSimulatorIsNamed)
{
    const std::string missing = sim.dir() + "/gone.sock";
    // teectl inherits this variable and looks for the simulator at its path, where no socket
    // exists.
    setenv("SECURE_SIM_MBX", missing.c_str(), 1);
    // Taken before the first command and compared as a whole set after each, so an object added by
    // one of the three shows up, and so would one removed.
    const std::set<std::string> before = ipcObjects();
    const std::vector<std::vector<std::string>> commands = {{"open", "commonTA"}, {"lock"}, {"list"}};
    for (const auto &command : commands) {
        auto r = teectl(command);
        EXPECT_EQ(r.exitCode, 3) << command[0];
        EXPECT_EQ(r.err, "teectl: cannot reach the secure simulator at " + missing + "\n") << command[0];
        EXPECT_EQ(r.out, "") << command[0];
        EXPECT_EQ(ipcObjects(), before) << command[0] << " left System V objects behind";
    }
    // The variable belongs to the whole test process, so the path of the running simulator is put
    // back.
    setenv("SECURE_SIM_MBX", sim.mbxPath().c_str(), 1);
}

TEST_F(Teectl, SessionNumbersAreTheOnesListShows)
{
    auto opened = teectl({"-m", sim.mmapPath(), "open", "commonTA"});
    ASSERT_EQ(opened.exitCode, 0) << opened.err;
    // The newlines on both sides make this a whole line, so session 10 would not match.
    EXPECT_NE(opened.out.find("\nsession 1\n"), std::string::npos) << opened.out;
    // No -m is given here: list finds the session that the earlier teectl process left in the
    // shared table.
    auto listed = teectl({"list"});
    EXPECT_NE(listed.out.find("session state   class name\n      1 open    0x21  commonTA\n"), std::string::npos)
        << listed.out;
    EXPECT_EQ(teectl({"invoke", "1", "13", "--out-file", sim.dir() + "/unused"}).exitCode, 0);
    auto reqs = sim.requests();
    ASSERT_FALSE(reqs.empty());
    // Address 0 shows that no operation was passed, as there was neither input nor output to
    // describe.
    EXPECT_EQ(reqs.back().addr, 0u) << "--out-file alone made an operation record";
    EXPECT_EQ(teectl({"close", "1"}).exitCode, 0);
}

// A window of 16 bytes, so that a short input is already too long for it.
SimOptions smallWindow()
{
    SimOptions options;
    options.windowLen = 16;
    return options;
}

// A well-formed command that fails exits with 1, unlike 2 for a wrong line and 3 for an absent
// simulator. The whole error text is compared, so a second line would fail the test too.
class TeectlFailure : public ::testing::Test {
protected:
    SecureSim sim {smallWindow()};

    // The one line teectl prints on standard error for a failed command: the command and its
    // operands, not its options, then why.
    void expectFailure(const std::vector<std::string> &args, const std::string &why)
    {
        std::string shown;
        // Stops at the first option, so invoke 1 13 --in 00 is shown as invoke 1 13.
        for (std::size_t i = 0; i < args.size() && args[i].rfind("--", 0) != 0; i++)
            shown += (shown.empty() ? "" : " ") + args[i];
        auto r = teectl(args);
        EXPECT_EQ(r.exitCode, 1) << shown;
        EXPECT_EQ(r.err, "teectl: " + shown + " failed: " + why + "\n");
    }
};

TEST_F(TeectlFailure, SaysWhyWithTheResultCodeAndItsName)
{
    // Session 1 has to be open so that the invoke cases on it fail for their own reasons and not
    // for a missing session.
    ASSERT_EQ(teectl({"-m", sim.mmapPath(), "open", "commonTA"}).exitCode, 0);
    // Only has to be readable: session 7 does not exist, so the read and write cases fail for the
    // session and not for the file.
    const std::string file = sim.mmapPath();
    // The long hex input is 34 digits, 17 bytes, one more than the window of 16 holds.
    const struct {
        std::vector<std::string> args;
        std::string why;
    } cases[] = {
        {{"open", "nosuchTA"}, "0xFFFF0008 item not found"},
        {{"find", "nosuchTA"}, "0xFFFF0008 item not found"},
        {{"close", "7"}, "0xFFFF0008 item not found"},
        {{"invoke", "11", "13"}, "0xFFFF0008 item not found"},
        {{"read", "7", file}, "0xFFFF0008 item not found"},
        {{"write", "7", sim.dir() + "/unused.sec", file}, "0xFFFF0008 item not found"},
        {{"invoke", "1", "99"}, "0xFFFF0000 generic error"},
        {{"invoke", "1", "13", "--in", "00", "--in-type", "phys-out"}, "0xFFFF0006 bad parameters"},
        {{"invoke", "1", "13", "--out", "4", "--out-type", "temp"}, "0xFFFF0006 bad parameters"},
        {{"invoke", "1", "13", "--in", "00112233445566778899aabbccddeeff00"}, "0xFFFF0004 excess data"},
    };
    for (const auto &c : cases)
        expectFailure(c.args, c.why);

    // With commonTA already open, these nine fill all ten slots, so the next open has no room.
    // They come after the cases above, where an open of an unknown name must fail as not found and
    // not for lack of room.
    for (const char *name : {"testA", "testB", "testC", "testD", "testE", "testF", "testG", "testH", "testI"})
        ASSERT_EQ(teectl({"open", name}).exitCode, 0) << name;
    expectFailure({"open", "testJ"}, "0xFFFF000C out of memory");
}

}  // namespace
