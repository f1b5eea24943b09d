// The results store on a real SQLite file and a real PostgreSQL server: what
// a run writes is there at once for another connection, the schema is made
// once and guarded by its version, many writers lose nothing, and a database
// that goes away is told once.
#include <stdio.h>

#include <thread>

#include "PgServer.h"
#include "Recorder.h"
#include "ResultStore.h"
#include "Schema.h"
#include "StoreCase.h"

namespace atctl::results::test {
namespace {

class ResultStoreTest : public ::testing::TestWithParam<Engine> {
protected:
    FreshDatabase db{GetParam()};
    std::unique_ptr<ResultStore> open() {
        std::string error;
        std::unique_ptr<ResultStore> store = ResultStore::open(db.target(), &error);
        EXPECT_NE(nullptr, store) << error;
        return store;
    }
    std::vector<StoredResult> resultsOf(ResultStore& store, const std::string& tv) {
        std::vector<StoredRun> runs;
        std::vector<StoredResult> results;
        std::string error;
        EXPECT_TRUE(store.lastRuns(tv, 1000, &runs, &error)) << error;
        EXPECT_TRUE(store.resultsOf(runs, &results, &error)) << error;
        return results;
    }
};

TEST_P(ResultStoreTest, EachTestIsThereForOthersAsSoonAsItEnds) {
    Recorder recorder(open(), "0.1.0", stderr);
    std::unique_ptr<ResultStore> reader = open();
    std::string error;
    ASSERT_TRUE(recorder.runStarted(runStart("tv1"), &error)) << error;
    recorder.testFinished(record("tune", Outcome::Pass, 1, 0.25));
    std::vector<StoredResult> seen = resultsOf(*reader, "tv1");
    ASSERT_EQ(1u, seen.size());
    recorder.testFinished(record("scan", Outcome::Timeout, 1, 2.5));
    seen = resultsOf(*reader, "tv1");
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ("nightly", seen[1].plan);
    EXPECT_EQ("scan", seen[1].name);
    EXPECT_EQ("17 8", seen[1].command);
    EXPECT_EQ("TIMEOUT", seen[1].verdict);
    EXPECT_EQ("no signal", seen[1].text);
    EXPECT_EQ((std::vector<std::string>{"tuning", "locked \\x1b[1m"}), seen[1].console);
    EXPECT_EQ(1798800001000LL, seen[1].startMs);
    EXPECT_DOUBLE_EQ(2.5, seen[1].seconds);

    std::vector<StoredRun> runs;
    ASSERT_TRUE(reader->lastRuns("", 10, &runs, &error)) << error;
    ASSERT_EQ(1u, runs.size());
    EXPECT_EQ(-1, runs[0].endMs);  // a run killed now is one that did not end
    recorder.runEnded(143, 1798800009000LL);
    ASSERT_TRUE(reader->lastRuns("", 10, &runs, &error)) << error;
    const StoredRun& run = runs[0];
    EXPECT_EQ(recorder.runId(), run.id);
    EXPECT_EQ("tv1", run.tv);
    EXPECT_EQ(1798800000000LL, run.startMs);
    EXPECT_EQ(1798800009000LL, run.endMs);
    EXPECT_EQ(std::vector<std::string>{"nightly.plan"}, run.plans);
    EXPECT_TRUE(run.shuffled);
    EXPECT_EQ(4000000000LL, run.seed);
    EXPECT_EQ(3, run.repeat);
    EXPECT_FALSE(run.forever);
    EXPECT_EQ(143, run.exitStatus);
    EXPECT_EQ("0.1.0", run.version);
    EXPECT_FALSE(recorder.lost());
}

TEST_P(ResultStoreTest, SchemaIsMadeOnceAndANewerOneIsRefused) {
    std::string error;
    ASSERT_NE(nullptr, open());
    std::unique_ptr<Database> raw = openDatabase(db.target(), &error);
    ASSERT_NE(nullptr, raw) << error;
    // Opening again runs no step twice (a second CREATE TABLE would fail).
    ASSERT_NE(nullptr, open());
    std::vector<Row> rows;
    ASSERT_TRUE(raw->exec("SELECT version FROM schema_version", {}, &rows, &error)) << error;
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ(std::to_string(schemaVersion()), rows[0][0].text);

    ASSERT_TRUE(raw->exec("UPDATE schema_version SET version = 99", {}, nullptr, &error)) << error;
    EXPECT_EQ(nullptr, ResultStore::open(db.target(), &error));
    EXPECT_NE(std::string::npos, error.find("schema version 99, this atctl knows up to 1")) << error;
}

TEST_P(ResultStoreTest, ManyRunsAtOnceLoseAndMixNothing) {
    const int kRuns = 6;
    const int kTests = 40;
    std::vector<std::thread> writers;
    std::vector<std::string> errors(kRuns);
    // All open a fresh database at once: one makes the schema, the others wait.
    for (int w = 0; w < kRuns; w++) {
        writers.emplace_back([&, w] {
            std::unique_ptr<ResultStore> store = ResultStore::open(db.target(), &errors[w]);
            if (store == nullptr) return;
            Recorder recorder(std::move(store), "0.1.0", stderr);
            if (!recorder.runStarted(runStart("tv" + std::to_string(w)), &errors[w])) return;
            for (int t = 0; t < kTests; t++) recorder.testFinished(record("t" + std::to_string(t), Outcome::Pass, w));
            recorder.runEnded(0, 1);
            if (recorder.lost()) errors[w] = "lost";
        });
    }
    for (std::thread& writer : writers) writer.join();
    for (const std::string& error : errors) EXPECT_EQ("", error);
    std::unique_ptr<ResultStore> reader = open();
    for (int w = 0; w < kRuns; w++) {
        const std::vector<StoredResult> results = resultsOf(*reader, "tv" + std::to_string(w));
        ASSERT_EQ(size_t(kTests), results.size()) << "tv" << w;
        for (int t = 0; t < kTests; t++) {
            EXPECT_EQ("t" + std::to_string(t), results[size_t(t)].name);
            EXPECT_EQ(w, results[size_t(t)].round);
        }
    }
}

TEST_P(ResultStoreTest, LastRunOfIsTheSamePlansOnTheSameTv) {
    std::unique_ptr<ResultStore> store = open();
    std::string error;
    long long ids[4];
    const RunStart starts[] = {runStart("tv1"), runStart("tv1"), runStart("tv2"), runStart("tv1", {"other.plan"})};
    for (int i = 0; i < 4; i++) ASSERT_TRUE(store->addRun(starts[i], "0.1.0", &ids[i], &error)) << error;
    const struct {
        std::string tv;
        std::vector<std::string> plans;
        bool found;
        long long id;
    } cases[] = {
            {"tv1", {"nightly.plan"}, true, ids[1]}, {"tv2", {"nightly.plan"}, true, ids[2]},
            {"tv1", {"other.plan"}, true, ids[3]},   {"tv1", {"nightly.plan", "other.plan"}, false, 0},
            {"tv3", {"nightly.plan"}, false, 0},
    };
    for (const auto& c : cases) {
        StoredRun run;
        bool found = false;
        ASSERT_TRUE(store->lastRunOf(c.tv, c.plans, &run, &found, &error)) << error;
        EXPECT_EQ(c.found, found) << c.tv;
        if (found) {
            EXPECT_EQ(c.id, run.id) << c.tv;
        }
    }
}

// More runs than one query asks for, their results written across them: the
// results of the runs asked for come back whole, in the order written.
TEST_P(ResultStoreTest, ResultsOfManyRunsComeInTheOrderWritten) {
    std::unique_ptr<ResultStore> store = open();
    std::string error;
    const int kRuns = 1100;
    std::vector<long long> ids(kRuns);
    for (int i = 0; i < kRuns; i++) {
        ASSERT_TRUE(store->addRun(runStart(i % 2 == 0 ? "even" : "odd"), "0.1.0", &ids[size_t(i)], &error)) << error;
    }
    for (int i = kRuns - 1; i >= 0; i--) {
        ASSERT_TRUE(store->addResult(ids[size_t(i)], record("t" + std::to_string(i), Outcome::Pass), &error)) << error;
    }
    std::vector<StoredRun> runs;
    std::vector<StoredResult> results;
    ASSERT_TRUE(store->lastRuns("even", kRuns, &runs, &error) && store->resultsOf(runs, &results, &error)) << error;
    ASSERT_EQ(size_t(kRuns / 2), results.size());
    for (size_t i = 0; i < results.size(); i++)
        EXPECT_EQ("t" + std::to_string(kRuns - 2 - 2 * int(i)), results[i].name);
}

// Names from plan files and the command line are bytes; a server that keeps
// UTF-8 refuses some, so they are kept escaped, found again the same way.
TEST_P(ResultStoreTest, NamesThatAreNotTextAreKeptEscaped) {
    Recorder recorder(open(), "0.1.0", stderr);
    std::string error;
    ASSERT_TRUE(recorder.runStarted(runStart("tv-\xc3", {"n\xffghtly.plan"}), &error)) << error;
    TestRecord r = record("scan-\xff", Outcome::Pass);
    r.entry.plan = "n\xffghtly";
    recorder.testFinished(r);
    EXPECT_FALSE(recorder.lost());
    std::unique_ptr<ResultStore> reader = open();
    const std::vector<StoredResult> results = resultsOf(*reader, "tv-\xc3");
    ASSERT_EQ(1u, results.size());
    EXPECT_EQ("scan-\\xff", results[0].name);
    EXPECT_EQ("n\\xffghtly", results[0].plan);
    StoredRun run;
    bool found = false;
    ASSERT_TRUE(reader->lastRunOf("tv-\xc3", {"n\xffghtly.plan"}, &run, &found, &error)) << error;
    EXPECT_TRUE(found);
}

INSTANTIATE_TEST_SUITE_P(Engines, ResultStoreTest, ::testing::Values(Engine::Sqlite, Engine::Postgres), engineName);

TEST(ResultStoreOpen, ADatabaseThatCannotBeOpenedSaysWhy) {
    FreshDatabase db(Engine::Sqlite);
    FILE* file = fopen((db.folder() + "/plain").c_str(), "w");
    ASSERT_NE(nullptr, file);
    fclose(file);
    const struct {
        std::string target;
        std::string error;
    } cases[] = {
            {pgServer().deadUri(), "cannot reach the results database postgresql://koral@127.0.0.1:"},
            {"postgresql://koral:secret@127.0.0.1:1/results", "a password in the results URI is refused"},
            {"postgresql://koral@127.0.0.1:1/results?bogus=1", "not a PostgreSQL URI"},
            {db.folder() + "/plain/results.sqlite", "cannot make the folder " + db.folder() + "/plain"},
            {db.folder(), "cannot open the results file " + db.folder() + ": unable to open database file"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(nullptr, ResultStore::open(c.target, &error)) << c.target;
        EXPECT_NE(std::string::npos, error.find(c.error)) << error;
        EXPECT_EQ(std::string::npos, error.find("secret")) << error;
    }
}

TEST(ResultStoreLost, AServerLostMidRunIsToldOnceAndTheRunGoesOn) {
    FreshDatabase db(Engine::Postgres);
    std::string error;
    std::unique_ptr<ResultStore> store = ResultStore::open(db.target(), &error);
    ASSERT_NE(nullptr, store) << error;
    char* told = nullptr;
    size_t toldSize = 0;
    FILE* messages = open_memstream(&told, &toldSize);
    {
        Recorder recorder(std::move(store), "0.1.0", messages);
        ASSERT_TRUE(recorder.runStarted(runStart("tv1"), &error)) << error;
        recorder.testFinished(record("before", Outcome::Pass));
        pgServer().dropConnections(db.name());
        for (int i = 0; i < 3; i++) recorder.testFinished(record("after", Outcome::Fail));
        recorder.runEnded(1, 2);
        EXPECT_TRUE(recorder.lost());
    }
    fclose(messages);
    const std::string text(told, toldSize);
    free(told);
    EXPECT_EQ(1, std::count(text.begin(), text.end(), '\n')) << text;
    EXPECT_NE(std::string::npos, text.find("results history lost")) << text;

    std::unique_ptr<ResultStore> reader = ResultStore::open(db.target(), &error);
    ASSERT_NE(nullptr, reader) << error;
    std::vector<StoredRun> runs;
    std::vector<StoredResult> results;
    ASSERT_TRUE(reader->lastRuns("", 10, &runs, &error) && reader->resultsOf(runs, &results, &error)) << error;
    ASSERT_EQ(1u, results.size());
    EXPECT_EQ("before", results[0].name);
}

}  // namespace
}  // namespace atctl::results::test
