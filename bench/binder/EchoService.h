// The service the benchmark calls: its data comes back as it went, so an
// empty call has an empty reply.
#ifndef BENCH_BINDER_ECHOSERVICE_H
#define BENCH_BINDER_ECHOSERVICE_H

#include <sys/types.h>

#include <binder/Binder.h>
#include <binder/Parcel.h>

namespace koral::bench {

class EchoService : public android::BBinder {
public:
    enum { ECHO = android::IBinder::FIRST_CALL_TRANSACTION };
    static constexpr const char* kName = "koral.bench.echo";

protected:
    android::status_t onTransact(uint32_t code, const android::Parcel& data, android::Parcel* reply,
                                 uint32_t flags) override;
};

// The service's pool keeps the runtime's maximum of threads (and so of lanes it serves).
constexpr int kDefaultPoolMaximum = -1;

// In a forked child: sets the pool maximum (unless kDefaultPoolMaximum),
// registers the service, writes one byte to `readyFd` ('r' or 'x' on
// failure) and serves until killed.
int serveEchoService(int readyFd, int poolMaximum = kDefaultPoolMaximum);

// Forks the service's process and returns its pid once it is registered, or -1.
pid_t startEchoService(int poolMaximum = kDefaultPoolMaximum);

}  // namespace koral::bench

#endif
