// The simulator's first process: owns the shared TV and the control socket,
// starts the service processes, and starts again those whose planned death
// asks for it. It carries out the scenario's timeline and hands the events
// to post to the process serving them. It never touches binder itself, so
// its children start clean.
#ifndef TVSIM_SUPERVISOR_H
#define TVSIM_SUPERVISOR_H

#include <poll.h>
#include <sys/types.h>

#include <deque>
#include <string>
#include <vector>

#include "ControlCommands.h"
#include "ControlServer.h"
#include "Tv.h"

namespace tvsim {

class Supervisor {
public:
    // `jsonTrace`: the --trace-json file, -1 for none.
    Supervisor(Tv& tv, bool split, bool trace, int jsonTrace);

    // Serves until SIGTERM, SIGINT or "quit" (0), or until a service process
    // dies without a planned death (1).
    int run(ControlServer& control);

private:
    struct Group {
        std::vector<ServiceId> services;
        pid_t pid = -1;
        int64_t restartAtMs = -1;
        int channel = -1;               // the supervisor's end of the pair with the process
        std::deque<uint64_t> waiting;  // control clients whose forwarded lines it has not answered yet
    };

    void start(Group& group);
    bool reap();
    void ended(Group& group);
    void restartDue();
    // Milliseconds until the next restart is due (-1: none).
    int nextWakeMs() const;
    void stopAll();
    std::string names(const Group& group) const;
    Group& groupOf(ServiceId id);

    // Carries out a control line for `client` (0: the timeline); false when
    // the answer comes later, from a service process.
    bool handle(uint64_t client, const std::string& line, std::string& answer);
    bool forward(uint64_t client, const std::string& line, const ControlResult& r, std::string& answer);
    std::string killNow(const ControlResult& r);
    void runTimeline();
    void readChannel(Group& group);

    Tv& mTv;
    const bool mTrace;
    const int mJsonTrace;
    std::vector<Group> mGroups;
    int mSignalFd = -1;
    ControlServer* mControl = nullptr;
    int mResult = -1;
};

}  // namespace tvsim

#endif
