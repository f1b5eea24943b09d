/*
 * Brings a results database to the schema this atctl needs. migrate opens a transaction, runSteps
 * reads the stored version, runs the steps above it and stores the new number, and migrate then
 * commits or rolls back. The version is a count of finished steps, kept in the single row of
 * schema_version, so it doubles as the index of the next step.
 */
#include "Schema.h"

#include <functional>

namespace atctl::results {

namespace {

using Step = std::function<std::vector<std::string>(const Database&)>;

// Version 1: the runs and their test results.
std::vector<std::string> firstSchema(const Database& db) {
    // The two engines spell a self-numbering key differently, so the database supplies that part
    // of the SQL.
    const std::string id = db.idColumn();
    return {
            "CREATE TABLE runs (id " + id +
                    ", tv TEXT NOT NULL, started_ms BIGINT NOT NULL, ended_ms BIGINT,"
                    " plans TEXT NOT NULL, shuffled INTEGER NOT NULL, seed BIGINT NOT NULL,"
                    " repeat_count BIGINT NOT NULL, forever INTEGER NOT NULL, until_fail INTEGER NOT NULL,"
                    " exit_status INTEGER, atctl_version TEXT NOT NULL)",
            "CREATE INDEX runs_by_tv_plans ON runs (tv, plans, id)",
            "CREATE TABLE results (id " + id +
                    ", run_id BIGINT NOT NULL REFERENCES runs (id), round BIGINT NOT NULL,"
                    " plan TEXT NOT NULL, name TEXT NOT NULL, command TEXT NOT NULL, verdict TEXT NOT NULL,"
                    " text TEXT NOT NULL, console TEXT NOT NULL, started_ms BIGINT NOT NULL,"
                    " seconds DOUBLE PRECISION NOT NULL)",
            "CREATE INDEX results_by_run ON results (run_id)",
    };
}

// steps()[n] takes a database from version n to n + 1. New steps belong at the end: a database
// already at version 1 does not run the first step again, so changes to it would not get there.
const std::vector<Step>& steps() {
    static const std::vector<Step> all = {firstSchema};
    return all;
}

bool currentVersion(Database& db, int* version, std::string* error) {
    // Runs inside the transaction migrate has begun, so a rollback takes a newly made table away
    // too.
    if (!db.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)", {}, nullptr, error))
        return false;
    std::vector<Row> rows;
    if (!db.exec("SELECT version FROM schema_version", {}, &rows, error)) return false;
    *version = rows.empty() ? 0 : std::stoi(rows[0][0].text);
    // A new database gets its row now, because the UPDATE at the end of runSteps would otherwise
    // have no row to change.
    if (rows.empty()) return db.exec("INSERT INTO schema_version (version) VALUES (0)", {}, nullptr, error);
    return true;
}

bool runSteps(Database& db, std::string* error) {
    int version = 0;
    if (!currentVersion(db, &version, error)) return false;
    // Checked before any step runs, so a database from a newer atctl is refused with its tables
    // unchanged.
    if (version > schemaVersion()) {
        *error = "the results database has schema version " + std::to_string(version) + ", this atctl knows up to " +
                 std::to_string(schemaVersion());
        return false;
    }
    // From version 0 with one step, steps()[0] runs and the loop ends at 1, the number stored
    // below. An up-to-date database skips the loop.
    for (; version < schemaVersion(); version++) {
        for (const std::string& sql : steps()[size_t(version)](db)) {
            if (!db.exec(sql, {}, nullptr, error)) return false;
        }
    }
    return db.exec("UPDATE schema_version SET version = $1", {Value(version)}, nullptr, error);
}

}  // namespace

int schemaVersion() { return int(steps().size()); }

bool migrate(Database& db, std::string* error) {
    if (!db.beginSchemaChange(error)) return false;
    if (runSteps(db, error)) return db.exec("COMMIT", {}, nullptr, error);
    std::string ignored;
    db.exec("ROLLBACK", {}, nullptr, &ignored);  // the reason is the step's, in `error`
    *error = "cannot set up the results schema in " + db.where() + ": " + *error;
    return false;
}

}  // namespace atctl::results
