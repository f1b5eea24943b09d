#ifndef SERVICECLIENT_PROXY_H
#define SERVICECLIENT_PROXY_H

#include <binder/IInterface.h>
#include <binder/Parcel.h>

#include <serviceclient/Marshal.h>
#include <serviceclient/Trace.h>

namespace serviceclient {

// Base of every proxy. A regular transaction is one call:
//     return call<bool>(CODE, arg1, arg2);
// The transaction's status is not examined: a failed call leaves the reply
// empty, so the result reads as zero, false or an empty string.
template <typename INTERFACE>
class Proxy : public android::BpInterface<INTERFACE> {
public:
    explicit Proxy(const android::sp<android::IBinder>& remote) : android::BpInterface<INTERFACE>(remote) {}

protected:
    template <typename R = void, typename... A>
    R call(uint32_t code, const A&... args) const {
        android::Parcel data, reply;
        startRequest(data);
        writeAll(data, args...);
        this->remote()->transact(code, data, &reply, 0);
        if constexpr (!std::is_void_v<R>) {
            return read<R>(reply);
        }
    }

    // As call, after the "Send <name>" trace line.
    template <typename R = void, typename... A>
    R callTraced(const char* name, uint32_t code, const A&... args) const {
        traceLine("Send ", name);
        return call<R>(code, args...);
    }

    // Does not wait for the service: there is no reply.
    template <typename... A>
    void callOneway(uint32_t code, const A&... args) const {
        android::Parcel data;
        startRequest(data);
        writeAll(data, args...);
        this->remote()->transact(code, data, nullptr, android::IBinder::FLAG_ONEWAY);
    }

    // For the transactions written out by hand: the token always comes first.
    void startRequest(android::Parcel& data) const { data.writeInterfaceToken(INTERFACE::descriptor); }

    // Sends the token and the arguments and leaves the reply to the caller,
    // for replies read by hand (out-values, a result before them).
    template <typename... A>
    void send(uint32_t code, android::Parcel& reply, const A&... args) const {
        android::Parcel data;
        startRequest(data);
        writeAll(data, args...);
        this->remote()->transact(code, data, &reply, 0);
    }

    // The caller's own parcels travel as they are: the caller writes the
    // token and reads the reply. The transaction's status comes back.
    android::status_t passThrough(uint32_t code, const android::Parcel& request, android::Parcel* reply) const {
        return this->remote()->transact(code, request, reply, 0);
    }
};

}  // namespace serviceclient

#endif
