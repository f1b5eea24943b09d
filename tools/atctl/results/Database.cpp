/*
 * Turns a results target into an open connection. A server URI goes to PostgreSQL when that
 * support is built in; anything else is a path, whose missing parent folders are made before
 * SQLite opens it. A connection that does not open is dropped and null returned, so a caller
 * holding a pointer has an open database.
 */
#include "Database.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>

#include "SqliteDatabase.h"
#if ATCTL_WITH_POSTGRESQL
#include "PostgresDatabase.h"
#endif

namespace atctl::results {

namespace {

// Makes every missing folder above `path`, as `mkdir -p` of its folder.
bool makeFolders(const std::string& path, std::string* error) {
    // The search starts at 1 to skip the root slash: "/a/b/r.db" makes "/a", then "/a/b", and
    // leaves "r.db" to SQLite.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        struct stat status {};
        if (mkdir(folder.c_str(), 0755) == 0 || (stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode)))
            continue;
        *error = "cannot make the folder " + folder + " for the results: " + strerror(errno == 0 ? ENOTDIR : errno);
        return false;
    }
    return true;
}

}  // namespace

bool isServerUri(const std::string& target) {
    return target.rfind("postgresql://", 0) == 0 || target.rfind("postgres://", 0) == 0;
}

std::unique_ptr<Database> openDatabase(const std::string& target, std::string* error) {
    if (isServerUri(target)) {
#if ATCTL_WITH_POSTGRESQL
        auto db = std::make_unique<PostgresDatabase>();
        if (!db->open(target, error)) return nullptr;
        return db;
#else
        *error = "this atctl is built without PostgreSQL: give a results file instead";
        return nullptr;
#endif
    }
    if (!makeFolders(target, error)) return nullptr;
    auto db = std::make_unique<SqliteDatabase>();
    if (!db->open(target, error)) return nullptr;
    return db;
}

}  // namespace atctl::results
