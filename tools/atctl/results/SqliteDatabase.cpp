#include "SqliteDatabase.h"

namespace atctl::results {

namespace {

// Long enough for a burst of other runs' commits, short enough that a file
// locked for good is reported while the run is young.
const int kBusyMs = 10000;

struct Statement {
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};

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
    std::vector<Row> rows;
    if (!exec("PRAGMA journal_mode=WAL", {}, &rows, error) || !exec("PRAGMA synchronous=NORMAL", {}, nullptr, error) ||
        !exec("PRAGMA foreign_keys=ON", {}, nullptr, error)) {
        *error = "cannot use the results file " + path + ": " + *error;
        return false;
    }
    return true;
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
    for (;;) {
        const int rc = sqlite3_step(st.s);
        if (rc == SQLITE_DONE) return true;
        if (rc != SQLITE_ROW) return fail("cannot run", error);
        if (rows == nullptr) continue;
        Row row;
        for (int c = 0; c < sqlite3_column_count(st.s); c++) {
            Value v;
            if (sqlite3_column_type(st.s, c) != SQLITE_NULL) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.s, c));
                v = Value(std::string(text, size_t(sqlite3_column_bytes(st.s, c))));
            }
            row.push_back(v);
        }
        rows->push_back(row);
    }
}

bool SqliteDatabase::beginSchemaChange(std::string* error) {
    // IMMEDIATE takes the write lock now, so a second atctl waits here and
    // then finds the schema made.
    return exec("BEGIN IMMEDIATE", {}, nullptr, error);
}

}  // namespace atctl::results
