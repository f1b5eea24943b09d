// The results history of real runs: where each run is recorded, a run killed
// with SIGKILL keeps its finished tests, a database that cannot be reached
// stops the run before anything is sent, --last-failed reruns what did not
// pass, history reads it back, and two TVs' runs at once into one PostgreSQL
// server stay apart.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "AtctlWorld.h"
#include "PgServer.h"
#include "ResultStore.h"

namespace koral::test {
namespace {

using atctl::results::ResultStore;
using atctl::results::StoredResult;
using atctl::results::StoredRun;
using atctl::results::test::pgServer;

// Checks the results history from both ends: real atctl runs write it, then history() opens the
// same SQLite file or PostgreSQL database through ResultStore and compares the rows, while
// command() reads it back through atctl's own history subcommand. Run numbers and row counts
// depend on the order of the runs within a test, so a run added or moved changes the expectations
// after it. Tests on the server take a database named after the process id, which keeps test
// processes running side by side out of each other's rows.
class AtctlResultsTest : public AtctlWorld {
protected:
    // atctl with exactly `args`, as a subcommand takes them.
    int command(const std::vector<std::string>& args, std::string* output) {
        // Built directly and not through atctl(), so the subcommand stays the first argument and
        // no option is put before it.
        AtctlChild child(args, root());
        const int status = child.wait();
        *output = child.output();
        return status;
    }

    // Where a run records when neither --results nor --no-results is given.
    std::string defaultFile() const { return dir() + "/state/koral/results.sqlite"; }

    // Every run in `target` with its results, oldest first.
    std::vector<std::pair<StoredRun, std::vector<StoredResult>>> history(const std::string& target) {
        std::string error;
        std::unique_ptr<ResultStore> store = ResultStore::open(target, &error);
        // Not fatal, because ASSERT cannot be used in a function that returns a value. The check
        // for null below keeps the store from being used, and the caller's check of the size then
        // fails on the empty list.
        EXPECT_NE(nullptr, store) << error;
        std::vector<std::pair<StoredRun, std::vector<StoredResult>>> all;
        std::vector<StoredRun> runs;
        // The empty name asks for the runs of every TV, and 1000 is far above what a test records.
        if (store == nullptr || !store->lastRuns("", 1000, &runs, &error)) return all;
        for (const StoredRun& run : runs) {
            std::vector<StoredResult> results;
            // Asked for one run at a time, so that each run keeps its own results beside it.
            EXPECT_TRUE(store->resultsOf({run}, &results, &error)) << error;
            all.push_back({run, results});
        }
        return all;
    }
};

bool exists(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0;
}

// Unserved commands fail at once; 17 89 0 passes.
const char kPlan[] = "route-dvbt 17 89 0\nunserved 17 1001\n";

TEST_F(AtctlResultsTest, EachRunIsRecordedWhereTheOptionsSay) {
    ASSERT_NO_FATAL_FAILURE(startAgent());
    const std::string plan = writeFile("p.plan", kPlan);
    const std::string other = dir() + "/other.sqlite";
    std::string output;
    // All three runs here exit with 1 because the plan holds an unserved command; the status says
    // nothing about the recording.
    EXPECT_EQ(1, atctl({"--no-results", plan}, &output)) << output;
    EXPECT_FALSE(exists(defaultFile())) << "--no-results recorded";
    EXPECT_EQ(1, atctl({plan}, &output)) << output;
    EXPECT_EQ(1, atctl({"--results", other, "--tv", "lab-7", "--repeat", "2", plan}, &output)) << output;

    const auto defaults = history(defaultFile());
    // One run out of three: --no-results left no trace, and --results sent the third run to the
    // other file instead of to both.
    ASSERT_EQ(1u, defaults.size());
    const StoredRun& run = defaults[0].first;
    // The name a run gets without --tv.
    EXPECT_EQ("local", run.tv);
    EXPECT_EQ(std::vector<std::string>{plan}, run.plans);
    EXPECT_EQ(1, run.exitStatus);
    EXPECT_LE(run.startMs, run.endMs);
    ASSERT_EQ(2u, defaults[0].second.size());
    EXPECT_EQ("route-dvbt", defaults[0].second[0].name);
    EXPECT_EQ("PASS", defaults[0].second[0].verdict);
    EXPECT_EQ("17 1001", defaults[0].second[1].command);
    EXPECT_EQ("FAIL", defaults[0].second[1].verdict);

    const auto others = history(other);
    ASSERT_EQ(1u, others.size());
    EXPECT_EQ("lab-7", others[0].first.tv);
    EXPECT_EQ(2, others[0].first.repeat);
    // 2 rounds of 2 tests make 4 rows under a single run. Rounds count from 1, so the last row,
    // index 3, belongs to round 2.
    ASSERT_EQ(4u, others[0].second.size());
    EXPECT_EQ(2, others[0].second[3].round);
}

TEST_F(AtctlResultsTest, ARunKilledMidwayKeepsItsFinishedTests) {
    ASSERT_NO_FATAL_FAILURE(startAgent("{\"scan\": {\"endless\": true}}"));
    const std::string plan = writeFile("p.plan", std::string(kPlan) + "atv-scan 17 4 9\nlater 17 8\n");
    auto run = startAtctl({"--results", dir() + "/r.sqlite", plan});
    // Once the scan prints this, the two tests before it are finished, and the kill falls in the
    // middle of the third.
    ASSERT_TRUE(waitForConsole("ATV Scan Waiting Event..."));
    run->signal(SIGKILL);
    // wait() gives a death by signal as the negative signal number, unlike the 130 or 143 of a run
    // that stops itself.
    EXPECT_EQ(-SIGKILL, run->wait());
    const auto runs = history(dir() + "/r.sqlite");
    ASSERT_EQ(1u, runs.size());
    // -1 marks a run whose end was not recorded; SIGKILL leaves no chance to fill in the end time
    // and the status.
    EXPECT_EQ(-1, runs[0].first.endMs);
    EXPECT_EQ(-1, runs[0].first.exitStatus);
    // Results are stored as the tests finish. The scan in flight and the test after it have no
    // row, not even one that says not run.
    ASSERT_EQ(2u, runs[0].second.size());
    EXPECT_EQ("unserved", runs[0].second[1].name);
}

TEST_F(AtctlResultsTest, ADatabaseThatCannotBeReachedStopsTheRunBeforeAnythingIsSent) {
    ASSERT_NO_FATAL_FAILURE(startAgent());
    const std::string plan = writeFile("p.plan", kPlan);
    // An ordinary file with the name of the folder that the second case needs, so making that
    // folder must fail.
    writeFile("plain", "");
    const struct {
        std::string target;
        std::string line;
    } cases[] = {
            {pgServer().deadUri(), "atctl: cannot reach the results database postgresql://koral@127.0.0.1:"},
            {dir() + "/plain/r.sqlite", "atctl: cannot make the folder " + dir() + "/plain for the results: "},
    };
    for (const auto& c : cases) {
        std::string output;
        // Status 4, as for a report that cannot be written: the place for the results is checked
        // before the plan starts.
        EXPECT_EQ(4, atctl({"--results", c.target, plan}, &output)) << output;
        EXPECT_EQ(0u, output.find(c.line)) << output;
        // One newline, so the reason is the whole output, with no usage text and no test lines.
        EXPECT_EQ(1, occurrences(output, "\n")) << output;
    }
    EXPECT_EQ(0, occurrences(readFile(logPath()), "AT_RESULT ")) << "a command was sent";
}

TEST_F(AtctlResultsTest, LastFailedRerunsWhatDidNotPassAndHistoryShowsIt) {
    ASSERT_NO_FATAL_FAILURE(startAgent());
    const std::string plan = writeFile("p.plan", kPlan);
    const std::string db = dir() + "/r.sqlite";
    std::string output;
    // With nothing recorded there is no failure to pick, so the whole plan runs. This becomes run
    // 1, with route-dvbt passed and unserved failed.
    EXPECT_EQ(1, atctl({"--results", db, "--last-failed", plan}, &output)) << output;
    EXPECT_NE(std::string::npos,
              output.find("--last-failed: no recorded run of these plans on local, running all 2 tests\n"))
            << output;
    // Run 2 takes only unserved, the one test that did not pass in run 1.
    EXPECT_EQ(1, atctl({"--results", db, "--last-failed", plan}, &output)) << output;
    EXPECT_NE(std::string::npos, output.find("--last-failed: 1 of 2 tests did not pass in run 1 (")) << output;
    EXPECT_EQ(std::string::npos, output.find("route-dvbt")) << output;
    EXPECT_NE(std::string::npos, output.find("1 test: 0 passed, 1 failed")) << output;
    // Another TV has no run of its own yet.
    EXPECT_EQ(1, atctl({"--results", db, "--tv", "tv9", "--last-failed", plan}, &output)) << output;
    EXPECT_NE(std::string::npos, output.find("no recorded run of these plans on tv9, running all 2 tests")) << output;

    EXPECT_EQ(0, command({"history", "--results", db, "--tv", "local"}, &output)) << output;
    // Two of the three recorded runs, as --tv leaves out the one on tv9.
    EXPECT_NE(std::string::npos, output.find("2 runs, 1 (")) << output;
    // The strip has a mark for each time a test ran: route-dvbt has a single dot, since run 2 left
    // it out, and unserved has FF for its two failures.
    EXPECT_NE(std::string::npos, output.find("  .      100%  ")) << output;
    EXPECT_NE(std::string::npos, output.find("  FF       0%  ")) << output;
    EXPECT_NE(std::string::npos, output.find("unserved  failing since run 1 (")) << output;
    EXPECT_EQ(0, command({"history", "--results", db, "--json", "unserv*"}, &output)) << output;
    const nlohmann::json json = nlohmann::json::parse(output);
    ASSERT_EQ(2u, json["tests"].size()) << output;  // on local and on tv9
    // local comes first, with its two failures; the tv9 entry has a history of its own.
    EXPECT_EQ("FF", json["tests"][0]["strip"]);
    EXPECT_EQ(3u, json["runs"].size());
    EXPECT_EQ(2, command({"history", "--last", "0"}, &output));
    EXPECT_NE(std::string::npos, output.find("atctl: --last: not a count of at least 1: 0\n")) << output;
}

TEST_F(AtctlResultsTest, AServerLostMidRunIsToldOnceAndTheRunGoesOn) {
    ASSERT_NO_FATAL_FAILURE(startAgent());
    const std::string plan = writeFile("p.plan", "a 17 1001\nroute-dvbt 17 89 0\nb 17 1002\nc 17 1003\n");
    const std::string name = "lost_" + std::to_string(getpid());
    const std::string db = pgServer().newDatabase(name);
    auto run = startAtctl({"--results", db, "--json", dir() + "/r.json", plan});
    // a's verdict is out and three tests are still to come when the connections are cut.
    ASSERT_TRUE(run->waitForOutput("FAIL      a  (17 1001, "));
    pgServer().dropConnections(name);
    // 1 comes from the failing tests. Losing the database midway does not turn it into the 4 of a
    // database that could not be reached at the start.
    EXPECT_EQ(1, run->wait());
    const std::string output = run->output();
    // Three more tests finish after the cut, yet the loss is told once.
    EXPECT_EQ(1, occurrences(output, "atctl: results history lost from run 1 on, the reports hold everything: "))
            << output;
    EXPECT_EQ(4u, nlohmann::json::parse(readFile(dir() + "/r.json"))["tests"].size());
    // The server itself is still up, so history() can open a new connection and read what was
    // stored before the cut.
    const auto runs = history(db);
    ASSERT_EQ(1u, runs.size());
    // At least a's row; the check leaves room for more. The status stays -1 because the end of the
    // run was not recorded.
    ASSERT_LE(1u, runs[0].second.size());
    EXPECT_EQ("a", runs[0].second[0].name);
    EXPECT_EQ(-1, runs[0].first.exitStatus);
}

// Two TVs, each its own binder world, tvsim and agent, driven at once into
// one PostgreSQL server.
TEST_F(AtctlResultsTest, TwoTvsAtOnceIntoOnePostgresServerStayApart) {
    ASSERT_NO_FATAL_FAILURE(startAgent());
    const std::string firstRoot = root();
    // Declared before the simulator that uses it, and therefore destroyed after it.
    auto secondWorld = std::make_unique<BinderWorld>();
    auto secondTv = std::make_unique<TvSim>(*secondWorld, "{}");
    ASSERT_TRUE(secondTv->started());
    const std::string secondRoot = secondWorld->dir() + "/root";
    // The second agent's root has to be complete before the agent is started.
    std::filesystem::create_directories(secondRoot + "/proc");
    std::filesystem::create_directories(secondRoot + "/Customer");
    std::ofstream(secondRoot + "/proc/cmdline") << "autotest=true\n";
    const std::string secondConsole = secondWorld->dir() + "/console.txt";
    // The lambda runs in the forked child, so the redirected output and KORAL_ROOT do not touch
    // this process or the first agent. The return of 127 is reached only if execl fails.
    const pid_t secondAgent = forkChild([&] {
        const int console = open(secondConsole.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(console, STDOUT_FILENO);
        dup2(console, STDERR_FILENO);
        setenv("KORAL_ROOT", secondRoot.c_str(), 1);
        execl(ATAGENT_PATH, ATAGENT_PATH, static_cast<char*>(nullptr));
        return 127;
    });

    std::string plan;
    // Thirty unserved commands, 17 1001 to 17 1030, give both runs many rows to write during the
    // same time.
    for (int i = 0; i < 30; i++) plan += "t" + std::to_string(i) + " 17 " + std::to_string(1001 + i) + "\n";
    const std::string planFile = writeFile("many.plan", plan);
    const std::string db = pgServer().newDatabase("two_tvs_" + std::to_string(getpid()));
    // Each child gets the root of its own TV, which leads it to its own agent. --wait 10 allows
    // for the second agent, which was forked just before and may not be ready yet.
    AtctlChild first({"--wait", "10", "--tv", "tv-a", "--results", db, planFile}, firstRoot);
    AtctlChild second({"--wait", "10", "--tv", "tv-b", "--results", db, planFile}, secondRoot);
    EXPECT_EQ(1, first.wait()) << first.output();
    EXPECT_EQ(1, second.wait()) << second.output();
    // The agent is ended and reaped before its world is destroyed.
    kill(secondAgent, SIGTERM);
    waitChild(secondAgent);

    const auto runs = history(db);
    ASSERT_EQ(2u, runs.size());
    for (const auto& [run, results] : runs) {
        EXPECT_EQ(1, run.exitStatus) << run.tv;
        // Exactly t0 to t29 in plan order under each run: a row filed under the other run would
        // change the count or the order.
        ASSERT_EQ(30u, results.size()) << run.tv;
        for (size_t i = 0; i < results.size(); i++) {
            EXPECT_EQ("t" + std::to_string(i), results[i].name) << run.tv;
            EXPECT_EQ(run.id, results[i].runId);
        }
    }
    EXPECT_NE(runs[0].first.tv, runs[1].first.tv);
}

}  // namespace
}  // namespace koral::test
