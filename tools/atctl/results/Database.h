// One connection to a results database, SQLite or PostgreSQL, behind one SQL
// dialect: statements number their parameters $1, $2 ... (both engines read
// that), values travel as text and come back as text, and what differs
// between the engines (an id column, how a schema change is serialised) is
// asked of the connection.
#ifndef ATCTL_RESULTS_DATABASE_H
#define ATCTL_RESULTS_DATABASE_H

#include <memory>
#include <string>
#include <vector>

namespace atctl::results {

// A parameter or a column: text, or SQL NULL.
struct Value {
    Value() = default;
    Value(std::string t) : text(std::move(t)), null(false) {}
    Value(const char* t) : text(t), null(false) {}
    Value(long long n) : text(std::to_string(n)), null(false) {}
    std::string text;
    bool null = true;
};

using Row = std::vector<Value>;

class Database {
public:
    virtual ~Database() = default;
    // Runs one statement with `params`; the rows it gives in `rows` (when not
    // null). False with the engine's reason in `error`.
    virtual bool exec(const std::string& sql, const std::vector<Value>& params, std::vector<Row>* rows,
                      std::string* error) = 0;
    // The column type of a generated row id.
    virtual const char* idColumn() const = 0;
    // Opens a transaction that no other connection's schema change can run
    // beside: two atctl creating the schema at once create it once.
    virtual bool beginSchemaChange(std::string* error) = 0;
    // Where the data is, for messages: a file, or the server without a password.
    virtual std::string where() const = 0;
};

// A "postgresql://" or "postgres://" URI opens a PostgreSQL connection,
// anything else names a SQLite file (its folder is made when missing).
std::unique_ptr<Database> openDatabase(const std::string& target, std::string* error);

bool isServerUri(const std::string& target);

}  // namespace atctl::results

#endif
