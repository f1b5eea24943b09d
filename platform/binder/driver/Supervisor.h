// Runs the one program that may be the context manager (servicemanager) as a
// child of binderd, and starts it again whenever it ends.
#ifndef BINDERD_SUPERVISOR_H
#define BINDERD_SUPERVISOR_H

#include <sys/types.h>

#include <chrono>
#include <string>

#include "EventLoop.h"

namespace binderd {

class Supervisor {
public:
    // `readyFd`, when not -1, gets "ready\n" once the first start is serving.
    Supervisor(EventLoop& loop, const std::string& program, const std::string& socketPath, int readyFd);
    ~Supervisor();

    // Starts the program and watches it; false when that could not be set up.
    bool start();

private:
    void spawn();
    void onChildEvent();
    void onReady();
    void closeChildReady();
    void onRestartDue();
    void stopChild();

    EventLoop& mLoop;
    const std::string mProgram;
    const std::string mSocketPath;
    int mReadyFd;
    int mChildEvents = -1;  // signalfd for SIGCHLD
    int mRestartTimer = -1;
    int mChildReady = -1;   // the read end of the child's readiness pipe
    pid_t mChild = -1;
    bool mEverReady = false;
    std::chrono::steady_clock::time_point mStarted;
};

}  // namespace binderd

#endif
