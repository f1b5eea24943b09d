// One request/reply of the simulator's test control over its mailbox socket.
#ifndef SECUREFIXTURE_CONTROLCHANNEL_H
#define SECUREFIXTURE_CONTROLCHANNEL_H

#include <string>

namespace securefixture {

// A fresh connection per request, so a forked child never reads its parent's reply.
std::string controlRequest(const std::string &socketPath, const std::string &request);

}  // namespace securefixture

#endif
