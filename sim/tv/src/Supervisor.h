// The simulator's first process: owns the shared TV and the control socket,
// starts the service processes, and starts again those whose planned death
// asks for it. It never touches binder itself, so its children start clean.
#ifndef TVSIM_SUPERVISOR_H
#define TVSIM_SUPERVISOR_H

#include <sys/types.h>

#include <string>
#include <vector>

#include "ControlServer.h"
#include "Tv.h"

namespace tvsim {

class Supervisor {
public:
    Supervisor(Tv& tv, bool split, bool trace);

    // Serves until SIGTERM, SIGINT or "quit" (0), or until a service process
    // dies without a planned death (1).
    int run(ControlServer& control);

private:
    struct Group {
        std::vector<ServiceId> services;
        pid_t pid = -1;
        int64_t restartAtMs = -1;
    };

    void start(Group& group);
    bool reap();
    void restartDue();
    // Milliseconds until the next restart is due (-1: none).
    int nextWakeMs() const;
    void stopAll();
    std::string names(const Group& group) const;

    Tv& mTv;
    const bool mTrace;
    std::vector<Group> mGroups;
    int mSignalFd = -1;
    ControlServer* mControl = nullptr;
};

}  // namespace tvsim

#endif
