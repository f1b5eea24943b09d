#include "SqliteDatabase.h"

namespace atctl::results {

namespace {

// Long enough for a burst of other runs' commits, short enough that a file
// locked for good is reported while the run is young.
const int kBusyMs = 10000;
const int kRetryMs = 5;

struct Statement {
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};

Row rowOf(sqlite3_stmt* st) {
    Row row;
    for (int c = 0; c < sqlite3_column_count(st); c++) {
        Value v;
        if (sqlite3_column_type(st, c) != SQLITE_NULL) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            v = Value(std::string(text, size_t(sqlite3_column_bytes(st, c))));
        }
        row.push_back(v);
    }
    return row;
}

}  // namespace

SqliteDatabase::~SqliteDatabase() { sqlite3_close(m_db); }

bool SqliteDatabase::fail(const std::string& what, std::string* error) {
    *error = what + ": " + sqlite3_errmsg(m_db);
    return false;
}

bool SqliteDatabase::open(const std::string& path, std::string* error) {
    m_path = path;
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        return fail("cannot open the results file " + path, error);
    sqlite3_busy_timeout(m_db, kBusyMs);
    // NORMAL in WAL mode: a killed atctl loses no commit; only a power cut may
    // take the last ones back, and the file stays whole either way.
    if (!enableWal(error) || !exec("PRAGMA synchronous=NORMAL", {}, nullptr, error) ||
        !exec("PRAGMA foreign_keys=ON", {}, nullptr, error)) {
        *error = "cannot use the results file " + path + ": " + *error;
        return false;
    }
    return true;
}

bool SqliteDatabase::enableWal(std::string* error) {
    std::vector<Row> rows;
    if (!exec("PRAGMA journal_mode=WAL", {}, &rows, error)) return false;
    if (!rows.empty() && rows[0][0].text == "wal") return true;
    *error = "the file system does not take WAL mode";
    return false;
}

bool SqliteDatabase::exec(const std::string& sql, const std::vector<Value>& params, std::vector<Row>* rows,
                          std::string* error) {
    Statement st;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), int(sql.size()), &st.s, nullptr) != SQLITE_OK)
        return fail("cannot prepare", error);
    // "$N" is a named parameter to SQLite, numbered by first appearance: each
    // is looked up by its name so that the order of appearance does not matter.
    for (size_t i = 0; i < params.size(); i++) {
        const int index = sqlite3_bind_parameter_index(st.s, ("$" + std::to_string(i + 1)).c_str());
        if (index == 0) continue;
        const int rc = params[i].null ? sqlite3_bind_null(st.s, index)
                                      : sqlite3_bind_text(st.s, index, params[i].text.data(),
                                                          int(params[i].text.size()), SQLITE_TRANSIENT);
        if (rc != SQLITE_OK) return fail("cannot bind", error);
    }
    const size_t had = rows == nullptr ? 0 : rows->size();
    for (int waited = 0;;) {
        const int rc = sqlite3_step(st.s);
        if (rc == SQLITE_DONE) return true;
        // A statement outside a transaction that meets a lock the busy
        // handler does not wait for (another opener switching the file to
        // WAL) did nothing yet: it is run again.
        if (rc == SQLITE_BUSY && sqlite3_get_autocommit(m_db) && waited < kBusyMs) {
            sqlite3_reset(st.s);
            if (rows != nullptr) rows->resize(had);
            sqlite3_sleep(kRetryMs);
            waited += kRetryMs;
            continue;
        }
        if (rc != SQLITE_ROW) return fail("cannot run", error);
        if (rows != nullptr) rows->push_back(rowOf(st.s));
    }
}

bool SqliteDatabase::beginSchemaChange(std::string* error) {
    // IMMEDIATE takes the write lock now, so a second atctl waits here and
    // then finds the schema made.
    return exec("BEGIN IMMEDIATE", {}, nullptr, error);
}

}  // namespace atctl::results
