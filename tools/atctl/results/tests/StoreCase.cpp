/*
 * Gives each results test a database of its own on either engine, and builds the run and result
 * records that tests store in it. A fresh database owns a temporary folder from construction to
 * destruction; with SQLite the database file lies inside that folder, with Postgres the target
 * comes from the test server.
 */
#include "StoreCase.h"

#include <stdlib.h>

#include <atomic>

#include "PgServer.h"

namespace atctl::results::test {

FreshDatabase::FreshDatabase(Engine engine) {
    char folder[] = "/tmp/atctl-results-XXXXXX";
    if (mkdtemp(folder) == nullptr) throw std::runtime_error("mkdtemp");
    m_folder = folder;
    static std::atomic<int> count{0};
    // The process id keeps names apart between test processes running at once, the counter between
    // databases of one process.
    m_name = "results_" + std::to_string(getpid()) + "_" + std::to_string(count++);
    m_target = engine == Engine::Sqlite ? m_folder + "/state/koral/results.sqlite" : pgServer().newDatabase(m_name);
}

FreshDatabase::~FreshDatabase() {
    const std::string remove = "rm -rf " + m_folder;
    if (system(remove.c_str()) != 0) ADD_FAILURE() << "cannot remove " << m_folder;
}

TestRecord record(const std::string& name, Outcome outcome, long long round, double seconds) {
    TestRecord r;
    r.entry.name = name;
    r.entry.command = "17 8";
    r.entry.plan = "nightly";
    r.result.outcome = outcome;
    r.result.text = outcome == Outcome::Pass ? "0" : "no signal";
    r.result.console = {"tuning", "locked \x1b[1m"};
    // Rounds start one second apart: round 2 starts at 1798800002000.
    r.result.startEpochMs = 1798800000000LL + round * 1000;
    r.result.seconds = seconds;
    r.run = round;
    return r;
}

RunStart runStart(const std::string& tv, const std::vector<std::string>& plans) {
    RunStart start;
    start.tv = tv;
    start.plans = plans;
    start.shuffled = true;
    // Above 2147483647, so a seed kept as a signed 32-bit number would not come back the same.
    start.seed = 4000000000u;
    start.repeat = 3;
    start.startEpochMs = 1798800000000LL;
    return start;
}

std::string engineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
}

}  // namespace atctl::results::test
