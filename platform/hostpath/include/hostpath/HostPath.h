// The system fixes its paths ("/proc/cmdline", "/Customer/testpipe", ...).
// On a host they resolve under one optional root directory, so the agent and
// its tests run without root and without touching "/".
#ifndef HOSTPATH_HOSTPATH_H
#define HOSTPATH_HOSTPATH_H

#include <string>

namespace koral {

// The environment variable that names the root.
constexpr const char* kHostRootVariable = "KORAL_ROOT";

// `fixedPath` under the root; unset or empty, `fixedPath` exactly.
std::string hostPath(const char* fixedPath);

}  // namespace koral

#endif
