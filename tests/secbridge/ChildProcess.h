// Runs a piece of a test in a forked process that initialises libsecbridge for itself.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

#include "securefixture/SecureSim.h"

namespace sbproc {

// Forks; the child points the library at the simulator, initialises it, runs `body` and
// exits with its result. Returns the child's pid.
pid_t spawn(const securefixture::SecureSim &sim, const std::function<int()> &body);
// Waits for the child; its exit code, or 128 + signal.
int join(pid_t pid);
// As join, but a child still running after `ms` is killed and the result is -1.
int joinWithin(pid_t pid, int ms);
// spawn and join.
int run(const securefixture::SecureSim &sim, const std::function<int()> &body);

// The session table as this (uninitialised) process sees it, attached read-only.
struct Table {
    Table();
    ~Table();
    const unsigned char *bytes = nullptr;
    int used() const;   // slots with a non-zero index
};

}  // namespace sbproc
