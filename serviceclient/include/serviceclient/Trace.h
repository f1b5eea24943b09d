#ifndef SERVICECLIENT_TRACE_H
#define SERVICECLIENT_TRACE_H

#include <stdio.h>

#include <string>

namespace serviceclient {

// The console trace of a traced transaction: "Send X" at the proxy, "Receive X" at the stub.
inline void traceLine(const char* direction, const char* name) {
    puts((std::string(direction) + name).c_str());
}

}  // namespace serviceclient

#endif
