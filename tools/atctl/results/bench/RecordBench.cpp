// What recording costs a run per test: one Recorder::testFinished, a commit
// of its own, into a SQLite file (WAL) and into a PostgreSQL server on this
// host. A run with --no-results makes no such call, so this is the whole
// difference per test.
#include <benchmark/benchmark.h>

#include "PgServer.h"
#include "Recorder.h"
#include "StoreCase.h"

namespace atctl::results::test {
namespace {

void recordTests(benchmark::State& state, Engine engine) {
    FreshDatabase db(engine);
    std::string error;
    std::unique_ptr<ResultStore> store = ResultStore::open(db.target(), &error);
    if (store == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    Recorder recorder(std::move(store), "bench", stderr);
    if (!recorder.runStarted(runStart("bench"), &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const TestRecord test = record("dtv-count", Outcome::Fail);
    for (auto _ : state) recorder.testFinished(test);
    if (recorder.lost()) state.SkipWithError("the database was lost");
}

void BM_RecordSqlite(benchmark::State& state) { recordTests(state, Engine::Sqlite); }
void BM_RecordPostgres(benchmark::State& state) { recordTests(state, Engine::Postgres); }
BENCHMARK(BM_RecordSqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordPostgres)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace atctl::results::test

BENCHMARK_MAIN();
