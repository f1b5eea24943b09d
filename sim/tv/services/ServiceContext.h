// What every connection of one service shares: the TV, the service's own
// stored settings, its trace, and the planned faults it answers to.
#ifndef TVSIM_SERVICECONTEXT_H
#define TVSIM_SERVICECONTEXT_H

#include <stdint.h>

#include <functional>
#include <string>

#include <binder/Parcel.h>

#include "Settings.h"
#include "Tracer.h"
#include "Tv.h"

namespace tvsim {

struct ServiceContext {
    ServiceContext(Tv& t, ServiceId service, bool traced)
        : tv(t), id(service), trace(serviceTraceName(service), traced) {}

    // Called for every transaction the service receives, before it is read:
    // a request of the interface is counted, and a planned death ends the
    // process here, as a crash would. The runtime's own transactions
    // (interface queries, pings) are not requests.
    void admit(uint32_t code);
    // Called after every transaction's reply is written: its JSON trace, and
    // the observer of requests learns the operation.
    void finish(const android::Parcel* reply);

    // Every service of the process tells `observer` the operation of each request it served.
    static void observeRequests(std::function<void(ServiceId, const std::string&)> observer);

    Tv& tv;
    const ServiceId id;
    const Tracer trace;
    Settings settings;
};

}  // namespace tvsim

#endif
