#ifndef SERVICECLIENT_STUB_H
#define SERVICECLIENT_STUB_H

#include <tuple>

#include <binder/IInterface.h>
#include <binder/Parcel.h>

#include <serviceclient/Marshal.h>
#include <serviceclient/Trace.h>

namespace serviceclient {

// Base of every stub. A regular case of onTransact is one call:
//     case CODE: return serve(data, reply, &IX::operation);
// and an overloaded operation names its type: serve<bool(int32_t)>(...).
// Replies carry result values only, never a status word.
template <typename INTERFACE>
class Stub : public android::BnInterface<INTERFACE> {
protected:
    // The token is checked before anything else is read, so a caller of
    // another interface is refused without touching its data.
    bool admits(const android::Parcel& data) { return data.checkInterface(this); }

    template <typename Sig, typename C>
    android::status_t serve(const android::Parcel& data, android::Parcel* reply, Sig C::*operation) {
        static_assert(std::is_base_of_v<C, INTERFACE>, "the operation belongs to this interface");
        if (!admits(data)) return android::PERMISSION_DENIED;
        auto args = Signature<Sig>::readArgs(data);
        INTERFACE* self = this;
        auto invoke = [&](auto&... a) { return (self->*operation)(a...); };
        if constexpr (std::is_void_v<typename Signature<Sig>::Result>) {
            std::apply(invoke, args);
        } else {
            write(*reply, std::apply(invoke, args));
        }
        return android::NO_ERROR;
    }

    // A pass-through operation gets the request after the token and the
    // reply parcel itself; what it returns is not sent back.
    template <typename R, typename C>
    android::status_t servePassThrough(const android::Parcel& data, android::Parcel* reply,
                                       R (C::*operation)(const android::Parcel&, android::Parcel*)) {
        static_assert(std::is_base_of_v<C, INTERFACE>, "the operation belongs to this interface");
        if (!admits(data)) return android::PERMISSION_DENIED;
        INTERFACE* self = this;
        (self->*operation)(data, reply);
        return android::NO_ERROR;
    }

    // As serve, after the "Receive <name>" trace line, which comes before the token check.
    template <typename Sig, typename C>
    android::status_t serveTraced(const char* name, const android::Parcel& data, android::Parcel* reply,
                                  Sig C::*operation) {
        traceLine("Receive ", name);
        return serve<Sig>(data, reply, operation);
    }
};

}  // namespace serviceclient

#endif
