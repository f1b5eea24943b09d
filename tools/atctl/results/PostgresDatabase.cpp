#include "PostgresDatabase.h"

#include <memory>

namespace atctl::results {

namespace {

// The key of the advisory lock that serialises schema changes of atctl.
const char kSchemaLock[] = "SELECT pg_advisory_xact_lock(2423705)";

std::string firstLine(const char* message) {
    std::string text = message == nullptr ? "" : message;
    const size_t end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

// A password in the URI would sit in the process list and the shell's
// history; libpq reads it from ~/.pgpass or PGPASSWORD instead.
bool carriesPassword(const std::string& uri, std::string* error) {
    char* parseError = nullptr;
    PQconninfoOption* options = PQconninfoParse(uri.c_str(), &parseError);
    if (options == nullptr) {
        *error = "not a PostgreSQL URI: " + firstLine(parseError);
        PQfreemem(parseError);
        return true;
    }
    bool password = false;
    for (PQconninfoOption* o = options; o->keyword != nullptr; o++) {
        if (std::string(o->keyword) == "password" && o->val != nullptr && o->val[0] != '\0') password = true;
    }
    PQconninfoFree(options);
    if (password) *error = "a password in the results URI is refused: put it in ~/.pgpass or PGPASSWORD";
    return password;
}

}  // namespace

PostgresDatabase::~PostgresDatabase() { PQfinish(m_conn); }

bool PostgresDatabase::open(const std::string& uri, std::string* error) {
    if (carriesPassword(uri, error)) return false;
    // A server that does not answer at all (a host gone, packets dropped)
    // must not hold the run: the connection gives up after some seconds,
    // at the start and in the middle. What the URI sets itself wins.
    const char* keywords[] = {"connect_timeout",
                              "tcp_user_timeout",
                              "keepalives_idle",
                              "keepalives_interval",
                              "keepalives_count",
                              "dbname",
                              nullptr};
    const char* values[] = {"10", "10000", "10", "2", "3", uri.c_str(), nullptr};
    m_conn = PQconnectdbParams(keywords, values, 1);
    m_where = uri;
    if (PQstatus(m_conn) != CONNECTION_OK) {
        *error = "cannot reach the results database " + uri + ": " + firstLine(PQerrorMessage(m_conn));
        return false;
    }
    m_where = std::string("postgresql://") + PQuser(m_conn) + "@" + PQhost(m_conn) + ":" + PQport(m_conn) + "/" +
              PQdb(m_conn);
    // Notices (an index that exists already) are not the run's business.
    PQsetNoticeProcessor(
            m_conn, [](void*, const char*) {}, nullptr);
    return true;
}

bool PostgresDatabase::exec(const std::string& sql, const std::vector<Value>& params, std::vector<Row>* rows,
                            std::string* error) {
    std::vector<const char*> values;
    for (const Value& v : params) values.push_back(v.null ? nullptr : v.text.c_str());
    std::unique_ptr<PGresult, decltype(&PQclear)> result(
            PQexecParams(m_conn, sql.c_str(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0),
            PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        *error = firstLine(PQerrorMessage(m_conn));
        if (PQstatus(m_conn) == CONNECTION_BAD) *error = "the results database went away: " + *error;
        return false;
    }
    if (rows == nullptr) return true;
    for (int r = 0; r < PQntuples(result.get()); r++) {
        Row row;
        for (int c = 0; c < PQnfields(result.get()); c++) {
            Value v;
            if (!PQgetisnull(result.get(), r, c))
                v = Value(std::string(PQgetvalue(result.get(), r, c), size_t(PQgetlength(result.get(), r, c))));
            row.push_back(v);
        }
        rows->push_back(row);
    }
    return true;
}

bool PostgresDatabase::beginSchemaChange(std::string* error) {
    return exec("BEGIN", {}, nullptr, error) && exec(kSchemaLock, {}, nullptr, error);
}

}  // namespace atctl::results
