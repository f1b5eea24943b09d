// A SQLite results file, in WAL mode so that readers (history, report) never
// block a run, with a busy time-out so that many atctl writing at once wait
// for each other instead of failing.
#ifndef ATCTL_RESULTS_SQLITEDATABASE_H
#define ATCTL_RESULTS_SQLITEDATABASE_H

#include <sqlite3.h>

#include "Database.h"

namespace atctl::results {

class SqliteDatabase : public Database {
public:
    ~SqliteDatabase() override;
    bool open(const std::string& path, std::string* error);
    bool exec(const std::string& sql, const std::vector<Value>& params, std::vector<Row>* rows,
              std::string* error) override;
    const char* idColumn() const override { return "INTEGER PRIMARY KEY"; }
    bool beginSchemaChange(std::string* error) override;
    std::string where() const override { return m_path; }

private:
    bool enableWal(std::string* error);
    bool fail(const std::string& what, std::string* error);
    sqlite3* m_db = nullptr;
    std::string m_path;
};

}  // namespace atctl::results

#endif
