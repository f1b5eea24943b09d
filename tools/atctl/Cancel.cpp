/*
 * Turns SIGINT and SIGTERM into a stored signal number and a byte in a pipe, whose read end can
 * wake a waiting caller.
 */
#include "Cancel.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace atctl {

namespace {

volatile sig_atomic_t gSignal = 0;
int gPipe[2] = {-1, -1};

void onSignal(int number) {
    // The first signal is kept; later ones only add a byte.
    if (gSignal == 0) gSignal = number;
    const char byte = 1;
    // Non-blocking: a full pipe is already readable.
    (void)!write(gPipe[1], &byte, 1);
}

}  // namespace

bool installCancelHandlers() {
    if (gPipe[0] >= 0) return true;
    // The pipe must exist before the handlers that write to it.
    if (pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    return sigaction(SIGINT, &action, nullptr) == 0 && sigaction(SIGTERM, &action, nullptr) == 0;
}

int cancelFd() { return gPipe[0]; }

int cancelSignal() { return gSignal; }

}  // namespace atctl
