#include "EchoService.h"

#include <signal.h>
#include <unistd.h>

#include <binder/IPCThreadState.h>
#include <binder/IServiceManager.h>
#include <binder/ProcessState.h>

#include "BinderWorld.h"

namespace koral::bench {

using namespace android;

status_t EchoService::onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) {
    if (code != ECHO) return BBinder::onTransact(code, data, reply, flags);
    return data.dataSize() == 0 ? NO_ERROR : reply->write(data.data(), data.dataSize());
}

int serveEchoService(int readyFd, int poolMaximum) {
    sp<ProcessState> proc = ProcessState::self();
    // Sent before the service is registered, so that it holds for its first callers.
    status_t err =
            poolMaximum == kDefaultPoolMaximum ? NO_ERROR : proc->setThreadPoolMaxThreadCount(size_t(poolMaximum));
    if (err == NO_ERROR) err = defaultServiceManager()->addService(String16(EchoService::kName), new EchoService);
    const char ready = err == NO_ERROR ? 'r' : 'x';
    if (write(readyFd, &ready, 1) != 1 || err != NO_ERROR) return 1;
    close(readyFd);
    proc->startThreadPool();
    IPCThreadState::self()->joinThreadPool();
    return 0;
}

pid_t startEchoService(int poolMaximum) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = koral::test::forkChild([fds, poolMaximum] {
        close(fds[0]);
        return serveEchoService(fds[1], poolMaximum);
    });
    close(fds[1]);
    char ready = 0;
    const bool ok = read(fds[0], &ready, 1) == 1 && ready == 'r';
    close(fds[0]);
    if (!ok && pid > 0) {
        kill(pid, SIGKILL);
        koral::test::waitChild(pid);
        return -1;
    }
    return pid;
}

}  // namespace koral::bench
