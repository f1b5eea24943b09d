#include "PgServer.h"

#include <dirent.h>
#include <netinet/in.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <libpq-fe.h>

namespace atctl::results::test {

namespace {

const char kSuperuser[] = "koral";

// The newest server version Debian installed.
std::string serverBin() {
    std::string best;
    if (DIR* dir = opendir("/usr/lib/postgresql")) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name[0] != '.' && (best.empty() || std::stoi(name) > std::stoi(best))) best = name;
        }
        closedir(dir);
    }
    return best.empty() ? "" : "/usr/lib/postgresql/" + best + "/bin";
}

// A port the kernel hands out now; the server binds it a moment later.
int freePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void execute(const std::string& uri, const std::string& sql) {
    PGconn* conn = PQconnectdb(uri.c_str());
    PGresult* result = PQexec(conn, sql.c_str());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    const std::string message = PQerrorMessage(conn);
    PQclear(result);
    PQfinish(conn);
    if (!ok) throw std::runtime_error(sql + ": " + message);
}

}  // namespace

bool PgServer::run(const std::string& command, std::string* error) {
    const std::string line = m_asUser + command + " >>" + m_dir + "/server.log 2>&1";
    if (system(line.c_str()) == 0) return true;
    *error = "failed: " + line + "\n" + fileText(m_dir + "/server.log");
    return false;
}

bool PgServer::start(std::string* error) {
    m_bin = serverBin();
    if (m_bin.empty()) {
        *error = "no PostgreSQL server under /usr/lib/postgresql (the postgresql package)";
        return false;
    }
    char folder[] = "/tmp/atctl-pg-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        *error = "cannot make a folder for the server";
        return false;
    }
    m_dir = folder;
    if (geteuid() == 0) {
        const passwd* user = getpwnam("postgres");
        if (user == nullptr) user = getpwnam("nobody");
        if (user == nullptr || chown(m_dir.c_str(), user->pw_uid, user->pw_gid) != 0) {
            *error = "no user to run the server as (postgres, nobody)";
            return false;
        }
        m_asUser = std::string("setpriv --reuid=") + std::to_string(user->pw_uid) +
                   " --regid=" + std::to_string(user->pw_gid) + " --clear-groups ";
    }
    m_port = freePort();
    if (!run(m_bin + "/initdb -D " + m_dir + "/data -U " + kSuperuser + " --auth=trust -E UTF8 --no-sync", error))
        return false;
    const std::string options = "-c listen_addresses=127.0.0.1 -c port=" + std::to_string(m_port) +
                                " -c unix_socket_directories=" + m_dir + " -c max_connections=50";
    if (!run(m_bin + "/pg_ctl -D " + m_dir + "/data -w -t 60 -l " + m_dir + "/postgres.log -o '" + options + "' start",
             error)) {
        *error += fileText(m_dir + "/postgres.log");
        return false;
    }
    m_running = true;
    return true;
}

void PgServer::stop() {
    std::string ignored;
    if (m_running) run(m_bin + "/pg_ctl -D " + m_dir + "/data -m immediate -w stop", &ignored);
    m_running = false;
    if (!m_dir.empty()) {
        const std::string remove = "rm -rf " + m_dir;
        if (system(remove.c_str()) != 0) fprintf(stderr, "cannot remove %s\n", m_dir.c_str());
        m_dir.clear();
    }
}

std::string PgServer::newDatabase(const std::string& name) {
    const std::string base = "postgresql://" + std::string(kSuperuser) + "@127.0.0.1:" + std::to_string(m_port);
    execute(base + "/postgres", "CREATE DATABASE " + name);
    return base + "/" + name;
}

std::string PgServer::deadUri() const {
    return "postgresql://" + std::string(kSuperuser) + "@127.0.0.1:" + std::to_string(freePort()) + "/results";
}

void PgServer::dropConnections(const std::string& database) {
    const std::string uri =
            "postgresql://" + std::string(kSuperuser) + "@127.0.0.1:" + std::to_string(m_port) + "/postgres";
    execute(uri, "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + database + "'");
}

PgServer& pgServer() {
    static PgServer server;
    static bool started = false;
    static std::string error;
    if (!started) {
        started = true;
        if (!server.start(&error)) throw std::runtime_error(error);
    }
    return server;
}

}  // namespace atctl::results::test
