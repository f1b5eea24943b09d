// A PostgreSQL server that a team points every atctl at. The connection URI
// is libpq's; a password belongs in ~/.pgpass or PGPASSWORD, never on the
// command line, and it is never shown in messages.
#ifndef ATCTL_RESULTS_POSTGRESDATABASE_H
#define ATCTL_RESULTS_POSTGRESDATABASE_H

#include <libpq-fe.h>

#include "Database.h"

namespace atctl::results {

class PostgresDatabase : public Database {
public:
    ~PostgresDatabase() override;
    bool open(const std::string& uri, std::string* error);
    bool exec(const std::string& sql, const std::vector<Value>& params, std::vector<Row>* rows,
              std::string* error) override;
    const char* idColumn() const override { return "BIGSERIAL PRIMARY KEY"; }
    bool beginSchemaChange(std::string* error) override;
    std::string where() const override { return m_where; }

private:
    PGconn* m_conn = nullptr;
    std::string m_where;
};

}  // namespace atctl::results

#endif
