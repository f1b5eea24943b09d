// servicemanager: the context manager (handle 0) of the binder driver.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <binder/IPCThreadState.h>
#include <binder/ProcessState.h>

#include "ServiceManager.h"

using namespace android;

int main(int argc, char** argv) {
    int readyFd = -1;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--ready-fd") == 0 && i + 1 < argc) {
            readyFd = atoi(argv[++i]);
        } else {
            fprintf(stderr, "usage: servicemanager [--ready-fd FD]\n");
            return 2;
        }
    }
    sp<ProcessState> proc = ProcessState::self();
    sp<servicemanager::ServiceManager> sm = new servicemanager::ServiceManager();
    proc->setContextObject(sm);
    if (!proc->becomeContextManager()) {
        fprintf(stderr, "servicemanager: cannot become the context manager (driver at %s)\n",
                proc->socketPath().c_str());
        return 1;
    }
    if (readyFd >= 0) {
        if (write(readyFd, "ready\n", 6) != 6) fprintf(stderr, "servicemanager: cannot signal readiness\n");
        close(readyFd);
    }
    // One thread serves every request and notice, in order, as 4.4's registry does: a client
    // told of a service's death finds its name gone. No caller can hold it up for long, as
    // the driver lets each of its threads wait for one call at a time and bounds its threads.
    proc->setThreadPoolMaxThreadCount(0);
    IPCThreadState::self()->joinThreadPool(true);
    fprintf(stderr, "servicemanager: lost the binder driver\n");
    return 1;
}
