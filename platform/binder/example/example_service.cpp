// A small service for trying the runtime by hand: "example.echo".
//   code 1: (i32 n, s16 text) -> (i32 2n, s16 text)
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <binder/Binder.h>
#include <binder/IPCThreadState.h>
#include <binder/IServiceManager.h>
#include <binder/Parcel.h>
#include <binder/ProcessState.h>

using namespace android;

namespace {

class ExampleService : public BBinder {
public:
    const String16& getInterfaceDescriptor() const override {
        // The descriptor is returned by reference, so it has to outlive the call; the static is
        // built once, on first use.
        static const String16 descriptor(u"koral.IExample");
        return descriptor;
    }

protected:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) override {
        if (code != FIRST_CALL_TRANSACTION) return BBinder::onTransact(code, data, reply, flags);
        // The interface token precedes the arguments, so it is checked before anything else is
        // read. The reads after it must keep the order in which the caller wrote: n, then text.
        if (!data.checkInterface(this)) return PERMISSION_DENIED;
        const int32_t n = data.readInt32();
        const String16 text = data.readString16();
        printf("example.echo: called by pid %d with %d \"%s\"\n", IPCThreadState::self()->getCallingPid(), n,
               String8(text).string());
        // Output to a pipe or file is buffered in blocks; flushing shows each call at once.
        fflush(stdout);
        // The caller reads the reply in this order: for n = 21 it gets 42, then its own text.
        reply->writeInt32(n * 2);
        reply->writeString16(text);
        return NO_ERROR;
    }
};

}  // namespace

int main(int argc, char** argv) {
    int readyFd = -1;
    if (argc == 3 && strcmp(argv[1], "--ready-fd") == 0) {
        readyFd = atoi(argv[2]);
    } else if (argc != 1) {
        fprintf(stderr, "usage: example_service [--ready-fd FD]\n");
        return 2;
    }
    const status_t err = defaultServiceManager()->addService(String16("example.echo"), new ExampleService());
    if (err != NO_ERROR) {
        fprintf(stderr, "example_service: cannot register example.echo (%d)\n", err);
        return 1;
    }
    // Written only after registration succeeded, so whoever reads the line can look the name up.
    if (readyFd >= 0) {
        if (write(readyFd, "ready\n", 6) != 6) fprintf(stderr, "example_service: cannot signal readiness\n");
        close(readyFd);
    }
    ProcessState::self()->startThreadPool();
    // The main thread serves calls as well, and the process lasts until this returns.
    IPCThreadState::self()->joinThreadPool();
    return 0;
}
