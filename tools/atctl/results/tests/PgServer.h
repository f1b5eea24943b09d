// A real PostgreSQL server for the tests, started once in a temporary folder
// from Debian's binaries and stopped at the end. The server refuses to run as
// root, so as root it runs as the "postgres" system user (or "nobody").
// It listens on 127.0.0.1 only, with trust for local connections: a throwaway
// server that holds nothing.
#ifndef ATCTL_RESULTS_TESTS_PGSERVER_H
#define ATCTL_RESULTS_TESTS_PGSERVER_H

#include <string>

namespace atctl::results::test {

class PgServer {
public:
    // Starts the server; false with the reason (and the server's log) in `error`.
    bool start(std::string* error);
    void stop();
    ~PgServer() { stop(); }

    // A new empty database on the server; its URI.
    std::string newDatabase(const std::string& name);
    // The URI of a port where no server listens.
    std::string deadUri() const;
    // Ends every connection to `database` from the server's side, as a
    // restarted or failed-over server does.
    void dropConnections(const std::string& database);
    int port() const { return m_port; }

private:
    bool run(const std::string& command, std::string* error);
    std::string m_dir;
    std::string m_bin;
    std::string m_asUser;  // the prefix that runs a server command as its user
    int m_port = 0;
    bool m_running = false;
};

// The one server of a test program, started at its first use.
PgServer& pgServer();

}  // namespace atctl::results::test

#endif
