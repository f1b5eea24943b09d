/*
 * Brackets a service's transactions: admit() counts requests and may kill the process before the
 * handler runs, and finish() closes the trace and tells one process-wide observer the operation.
 */
#include "ServiceContext.h"

#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <binder/IBinder.h>

namespace tvsim {

void ServiceContext::admit(uint32_t code) {
    if (code < android::IBinder::FIRST_CALL_TRANSACTION || code > android::IBinder::LAST_CALL_TRANSACTION) return;
    if (!tv.faults.countRequest(id)) return;
    printf("tvsim: %s dies on request %d\n", serviceName(id), tv.faults.requests(id));
    // SIGKILL runs no exit handlers, so buffered text would be lost without this flush.
    fflush(stdout);
    kill(getpid(), SIGKILL);
    // Keeps this thread from going on to the handler before the signal lands.
    pause();
}

namespace {

std::function<void(ServiceId, const std::string&)> gObserver;

}  // namespace

void ServiceContext::observeRequests(std::function<void(ServiceId, const std::string&)> observer) {
    gObserver = std::move(observer);
}

void ServiceContext::finish(const android::Parcel* reply) {
    const std::string operation = reply != nullptr ? trace.requestDone(*reply) : trace.requestDone(android::Parcel());
    if (!operation.empty() && gObserver) gObserver(id, operation);
}

}  // namespace tvsim
