#ifndef SERVICECLIENT_FORWARD_H
#define SERVICECLIENT_FORWARD_H

#include <utility>

#include <utils/RefBase.h>

#include <serviceclient/Marshal.h>

namespace serviceclient {

// A facade's request: sent on the connection, or answered with the
// operation's default when there is none (nothing is sent then). An
// overloaded operation names its type: request<bool(int32_t)>(...).
template <typename Sig, typename IX, typename... A>
typename Signature<Sig>::Result request(const android::sp<IX>& connection, typename Signature<Sig>::Result fallback,
                                        Sig IX::*operation, A&&... args) {
    if (connection == nullptr) return fallback;
    return (connection.get()->*operation)(std::forward<A>(args)...);
}

// The same for an operation without a result.
template <typename Sig, typename IX, typename... A>
void perform(const android::sp<IX>& connection, Sig IX::*operation, A&&... args) {
    if (connection != nullptr) (connection.get()->*operation)(std::forward<A>(args)...);
}

}  // namespace serviceclient

#endif
