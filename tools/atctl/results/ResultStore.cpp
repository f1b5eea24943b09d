/*
 * Translates between the structs of a run and the rows of the tables runs and results. Values
 * travel as text through Database::exec with $N parameters, so the same SQL serves both engines.
 * open has to bring the schema up to date before a store exists; addRun then yields the id under
 * which addResult and endRun write. The reading side selects columns in a fixed order, and runFrom
 * and resultFrom pick them by position. Lists such as plans and console lines are stored as JSON
 * arrays in one text column.
 */
#include "ResultStore.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Schema.h"

namespace atctl::results {

namespace {

// Well under SQLite's and PostgreSQL's limits on parameters of one statement.
const size_t kRunsPerQuery = 500;

// runFrom reads these columns by index, so a change of order or a new column has to be made in
// both places.
const char kRunColumns[] =
        "id, tv, started_ms, ended_ms, plans, shuffled, seed, repeat_count, forever, until_fail, exit_status,"
        " atctl_version";

// The same list has to give the same text each time, because lastRunOf finds plans by comparing
// this column as a string. {"a","b"} is stored as ["a","b"], without spaces.
std::string listText(const std::vector<std::string>& items) {
    return nlohmann::json(items).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The console as the agent printed it, bytes that are not text escaped.
std::string consoleText(const std::vector<std::string>& lines) {
    std::vector<std::string> printable;
    for (const std::string& line : lines) printable.push_back(printableBytes(line));
    return listText(printable);
}

// Parsing with exceptions turned off gives a discarded value for malformed text; that is no array,
// so the result is an empty list.
std::vector<std::string> listFrom(const std::string& text) {
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    return list.is_array() ? list.get<std::vector<std::string>>() : std::vector<std::string>{};
}

// Covers columns that may be NULL, with a default chosen by the caller. Text that is not a number
// makes std::stoll throw.
long long number(const Value& v, long long ifNull) { return v.null ? ifNull : std::stoll(v.text); }

// The indexes follow kRunColumns, from 0 for id to 11 for atctl_version.
StoredRun runFrom(const Row& r) {
    StoredRun run;
    run.id = number(r[0], 0);
    run.tv = r[1].text;
    run.startMs = number(r[2], 0);
    // ended_ms and exit_status stay NULL until endRun fills them, and both read as -1 until then.
    run.endMs = number(r[3], -1);
    run.plans = listFrom(r[4].text);
    run.shuffled = number(r[5], 0) != 0;
    run.seed = number(r[6], 0);
    run.repeat = number(r[7], 0);
    run.forever = number(r[8], 0) != 0;
    run.untilFail = number(r[9], 0) != 0;
    run.exitStatus = int(number(r[10], -1));
    run.version = r[11].text;
    return run;
}

// The indexes follow the SELECT in resultsOf, where id comes last, at 10.
StoredResult resultFrom(const Row& r) {
    StoredResult result;
    result.runId = number(r[0], 0);
    result.round = number(r[1], 1);
    result.plan = r[2].text;
    result.name = r[3].text;
    result.command = r[4].text;
    result.verdict = r[5].text;
    result.text = r[6].text;
    result.console = listFrom(r[7].text);
    result.startMs = number(r[8], 0);
    result.seconds = std::stod(r[9].text);
    result.id = number(r[10], 0);
    return result;
}

}  // namespace

// Returns null with the reason in `error` when the database does not open or its schema cannot be
// brought up to date; the connection is then released with `db`.
std::unique_ptr<ResultStore> ResultStore::open(const std::string& target, std::string* error) {
    std::unique_ptr<Database> db = openDatabase(target, error);
    if (db == nullptr || !migrate(*db, error)) return nullptr;
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    return std::unique_ptr<ResultStore>(new ResultStore(std::move(db)));
}

// Leaves ended_ms and exit_status out of the INSERT, so a run that gets killed can be told from
// one that ended.
bool ResultStore::addRun(const RunStart& start, const std::string& version, long long* id, std::string* error) {
    std::vector<Row> rows;
    // RETURNING hands back the new id with the insert itself, so no second query is needed that
    // could pick up a run added by another atctl.
    const bool added = m_db->exec(
            "INSERT INTO runs (tv, started_ms, plans, shuffled, seed, repeat_count, forever, until_fail,"
            " atctl_version) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9) RETURNING id",
            {printableBytes(start.tv), start.startEpochMs, listText(start.plans), Value(start.shuffled ? 1LL : 0LL),
             Value((long long)start.seed), start.repeat, Value(start.forever ? 1LL : 0LL),
             Value(start.untilFail ? 1LL : 0LL), version},
            &rows, error);
    if (!added) return false;
    *id = number(rows.at(0).at(0), 0);
    return true;
}

// run_id refers to runs (id), so the run has to be added before its results.
bool ResultStore::addResult(long long runId, const TestRecord& record, std::string* error) {
    return m_db->exec(
            "INSERT INTO results (run_id, round, plan, name, command, verdict, text, console, started_ms, seconds)"
            " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)",
            {runId, record.run, printableBytes(record.entry.plan), printableBytes(record.entry.name),
             record.entry.command, outcomeName(record.result.outcome), printableBytes(record.result.text),
             consoleText(record.result.console), record.result.startEpochMs,
             Value(std::to_string(record.result.seconds))},
            nullptr, error);
}

bool ResultStore::endRun(long long runId, int exitStatus, long long endMs, std::string* error) {
    return m_db->exec("UPDATE runs SET ended_ms = $1, exit_status = $2 WHERE id = $3",
                      {endMs, Value((long long)exitStatus), runId}, nullptr, error);
}

// Asks for the newest first, since LIMIT has to cut off the old runs, and turns the rows round
// afterwards: with runs 1 to 9 and a count of 3 the query gives 9, 8, 7 and the caller gets 7, 8,
// 9.
bool ResultStore::lastRuns(const std::string& tv, long long count, std::vector<StoredRun>* runs, std::string* error) {
    std::vector<Row> rows;
    // An empty $1 makes the first condition true for every row, which turns the TV filter off. $1
    // stands twice in the text but is passed once.
    const std::string sql = std::string("SELECT ") + kRunColumns + " FROM runs WHERE ($1 = '' OR tv = $1)" +
                            " ORDER BY id DESC LIMIT $2";
    // addRun stores the TV in its printableBytes form, so the search value needs the same
    // treatment to match.
    if (!m_db->exec(sql, {printableBytes(tv), count}, &rows, error)) return false;
    runs->clear();
    for (auto r = rows.rbegin(); r != rows.rend(); ++r) runs->push_back(runFrom(*r));
    return true;
}

// Matches the whole list of plans in its order: a run of ["a","b"] is not found by asking for
// ["b","a"]. A run that has not ended counts as well.
bool ResultStore::lastRunOf(const std::string& tv, const std::vector<std::string>& plans, StoredRun* run, bool* found,
                            std::string* error) {
    std::vector<Row> rows;
    const std::string sql =
            std::string("SELECT ") + kRunColumns + " FROM runs WHERE tv = $1 AND plans = $2 ORDER BY id DESC LIMIT 1";
    if (!m_db->exec(sql, {printableBytes(tv), listText(plans)}, &rows, error)) return false;
    *found = !rows.empty();
    // `run` is left untouched when nothing was found, so callers have to check `found` first.
    if (*found) *run = runFrom(rows[0]);
    return true;
}

bool ResultStore::resultsOf(const std::vector<StoredRun>& runs, std::vector<StoredResult>* results,
                            std::string* error) {
    results->clear();
    // The runs of one TV are not consecutive ids when several TVs write, so
    // they are asked for by id, in batches within both engines' limit of
    // parameters, and put back into the order they were written.
    for (size_t from = 0; from < runs.size(); from += kRunsPerQuery) {
        // 1200 runs make three batches: 0 to 499, 500 to 999 and 1000 to 1199. Without runs the
        // loop is skipped, which also avoids an empty IN list.
        const size_t to = std::min(runs.size(), from + kRunsPerQuery);
        std::string sql =
                "SELECT run_id, round, plan, name, command, verdict, text, console, started_ms, seconds, id"
                " FROM results WHERE run_id IN (";
        std::vector<Value> ids;
        for (size_t i = from; i < to; i++) {
            ids.push_back(runs[i].id);
            // Numbering starts again at $1 in each batch, since `ids` is new each time; three runs
            // give "$1, $2, $3".
            sql += (i == from ? "$" : ", $") + std::to_string(ids.size());
        }
        std::vector<Row> rows;
        if (!m_db->exec(sql + ") ORDER BY id", ids, &rows, error)) return false;
        for (const Row& r : rows) results->push_back(resultFrom(r));
    }
    // ORDER BY sorts within one batch only. Runs that wrote at the same time can fall into
    // different batches with interleaved ids, so the whole list is sorted once more.
    std::stable_sort(results->begin(), results->end(),
                     [](const StoredResult& a, const StoredResult& b) { return a.id < b.id; });
    return true;
}

}  // namespace atctl::results
