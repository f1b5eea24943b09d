// One driver per agent. Two runs against one agent take each other's
// results, so the first takes a lock beside the test log (LOG.lock, on the
// agent's side, through --via too) and a second is refused naming it. One
// line, written whole before it is linked into place:
//   <pid of the holder on the agent's side> <atctl's pid> <atctl's host> <start, seconds since 1970>
// The holder is atctl itself on this host, the remote writer through --via.
// A lock whose holder is gone (a kill -9, a lost link) is stale and taken over.
#ifndef ATCTL_DRIVERLOCK_H
#define ATCTL_DRIVERLOCK_H

#include <string>

namespace atctl {

struct Driver {
    long long holderPid = 0;
    long long atctlPid = 0;
    std::string host;
    long long startEpochSeconds = 0;
};

std::string lockPath(const std::string& logPath);
// This atctl: its pid, host and the time now; the holder's pid to be filled in.
Driver thisDriver();
std::string formatDriver(const Driver& driver);
// False for a damaged line.
bool parseDriver(const std::string& line, Driver* driver);
// "the agent is driven by another atctl: pid 4242 on build-7, started 2027-01-02 17:55:03"
std::string drivenText(const Driver& driver);

// The lock on this host, held while the object lives.
class LocalDriverLock {
public:
    LocalDriverLock() = default;
    ~LocalDriverLock();
    LocalDriverLock(const LocalDriverLock&) = delete;
    LocalDriverLock& operator=(const LocalDriverLock&) = delete;

    // False with the holder named when another live atctl holds it. A lock
    // that cannot be written at all is said on stderr and the run goes on.
    bool take(const std::string& logPath, std::string* error);

private:
    std::string m_path;
};

}  // namespace atctl

#endif
