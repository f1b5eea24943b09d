// An agent on this host: the pipe written directly, the log and console
// followed with inotify, the sent-command note and the driver's lock beside
// the log.
#ifndef ATCTL_LOCALTRANSPORT_H
#define ATCTL_LOCALTRANSPORT_H

#include "DriverLock.h"
#include "FileTail.h"
#include "Transport.h"

namespace atctl {

class LocalTransport : public Transport {
public:
    LocalTransport(const AgentPaths& paths, const Reach& reach)
        : m_paths(paths), m_waitSeconds(reach.waitSeconds), m_locked(!reach.oneDriver) {}
    ~LocalTransport() override;

    bool open(std::string* error) override;
    bool readNote(std::string* note, long long* logSize, std::vector<std::string>* logSince,
                  std::string* error) override;
    bool send(const std::string& command, int timeoutSeconds, long long deadlineMs, std::string* error) override;
    WaitStatus wait(int waitMs, NewLines* lines, std::string* error) override;

private:
    bool openOnce(std::string* error);
    bool writePipe(const std::string& line, long long deadlineMs, std::string* error);
    void writeNote(const std::string& command, int timeoutSeconds);
    bool takeLines(NewLines* lines);
    void watchAgain(FileTail& tail, const std::string& path);

    AgentPaths m_paths;
    int m_waitSeconds;
    int m_pipe = -1;
    int m_inotify = -1;
    int m_note = -1;
    LocalDriverLock m_lock;
    bool m_locked;  // or not to be locked
    FileTail m_log;
    FileTail m_console;
};

}  // namespace atctl

#endif
