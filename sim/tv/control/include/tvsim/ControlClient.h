// The simulator's control socket, seen from a client: one line out, one
// line back.
#ifndef TVSIM_CONTROLCLIENT_H
#define TVSIM_CONTROLCLIENT_H

#include <sys/un.h>

#include <string>

namespace tvsim {

// The socket address of `path`; false, with `error` set, when the path does not fit.
bool controlAddress(const std::string& path, sockaddr_un& address, std::string& error);

// $TVSIM_CONTROL, else tvsim.ctl beside $BINDER_SOCKET, else in
// $XDG_RUNTIME_DIR, else /tmp/tvsim-<uid>.ctl.
std::string defaultControlPath();

// Sends `line` and gives the answer without its line end. False, with
// `error` set, when the simulator cannot be reached or does not answer.
bool sendControl(const std::string& path, const std::string& line, std::string& answer, std::string& error);

}  // namespace tvsim

#endif
