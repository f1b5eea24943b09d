/*
 * Keeps a lock file that names the process driving an agent. LocalDriverLock::take links a
 * one-line file into place or, where one exists, reads its holder back and asks the kernel whether
 * that process still exists; the destructor removes the file. formatDriver and parseDriver must
 * agree on the fields and their order, since take treats a line that does not parse like one whose
 * holder is gone.
 */
#include "DriverLock.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace atctl {

namespace {

// Signal 0 is not delivered and only tests the pid; EPERM means that the process exists under
// another user. Zero and negative pids are kept out because kill takes them for groups of
// processes.
bool alive(long long pid) { return pid > 0 && (kill(pid_t(pid), 0) == 0 || errno == EPERM); }

bool readDriver(const std::string& path, Driver* driver) {
    std::ifstream in(path);
    std::string line;
    return std::getline(in, line) && parseDriver(line, driver);
}

// Written under a name of its own, then linked into place: a reader never
// sees a part of it, and of two takers one link fails.
bool linkNew(const std::string& path, const std::string& line) {
    const std::string mine = path + "." + std::to_string(getpid());
    const int fd = open(mine.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written = write(fd, line.data(), line.size()) == ssize_t(line.size());
    close(fd);
    const bool linked = written && link(mine.c_str(), path.c_str()) == 0;
    // unlink may change errno, and take needs link's EEXIST to tell an existing lock from one it
    // cannot write.
    const int saved = errno;
    unlink(mine.c_str());
    errno = saved;
    return linked;
}

}  // namespace

std::string lockPath(const std::string& logPath) { return logPath + ".lock"; }

Driver thisDriver() {
    Driver driver;
    driver.atctlPid = getpid();
    char host[256] = "";
    // An empty host would vanish between the spaces of the line, and parseDriver would read the
    // start time as the host.
    if (gethostname(host, sizeof host - 1) != 0 || host[0] == 0) strcpy(host, "?");
    driver.host = host;
    driver.startEpochSeconds = time(nullptr);
    return driver;
}

std::string formatDriver(const Driver& driver) {
    return std::to_string(driver.holderPid) + " " + std::to_string(driver.atctlPid) + " " + driver.host + " " +
           std::to_string(driver.startEpochSeconds) + "\n";
}

bool parseDriver(const std::string& line, Driver* driver) {
    std::istringstream in(line);
    std::string rest;
    // A fifth word makes the line damaged, and so does a holder pid of 0, which is what thisDriver
    // leaves. On false *driver may be partly filled.
    return bool(in >> driver->holderPid >> driver->atctlPid >> driver->host >> driver->startEpochSeconds) &&
           !(in >> rest) && driver->holderPid > 0;
}

std::string drivenText(const Driver& driver) {
    const time_t t = time_t(driver.startEpochSeconds);
    tm local;
    char when[32] = "?";
    if (localtime_r(&t, &local) != nullptr) strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
    return "the agent is driven by another atctl: pid " + std::to_string(driver.atctlPid) + " on " + driver.host +
           ", started " + when;
}

LocalDriverLock::~LocalDriverLock() {
    Driver holder;
    // The file is read again so that a lock that by now names another holder stays.
    if (!m_path.empty() && readDriver(m_path, &holder) && holder.holderPid == getpid()) unlink(m_path.c_str());
}

bool LocalDriverLock::take(const std::string& logPath, std::string* error) {
    const std::string path = lockPath(logPath);
    Driver me = thisDriver();
    me.holderPid = me.atctlPid;
    for (int attempt = 0; attempt < 2; attempt++) {
        if (linkNew(path, formatDriver(me))) {
            m_path = path;
            return true;
        }
        if (errno != EEXIST) break;
        Driver holder;
        if (readDriver(path, &holder) && alive(holder.holderPid)) {
            *error = drivenText(holder);
            return false;
        }
        // Left by a run that could not remove it.
        unlink(path.c_str());
    }
    fprintf(stderr, "atctl: cannot take the driver's lock at %s (%s): a second atctl will not be refused\n",
            path.c_str(), strerror(errno));
    return true;
}

}  // namespace atctl
