// service: looks at the services of a running system, with Android's conventions.
#include <ctype.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <binder/IServiceManager.h>
#include <binder/Parcel.h>
#include <binder/ProcessState.h>
#include <utils/String8.h>

using namespace android;

namespace {

// The caller picks the stream: stdout when help was asked for, stderr when the command line was
// wrong.
void usage(FILE* out) {
    fprintf(out,
            "Usage: service [-h|-?|--help]\n"
            "       service list\n"
            "       service check SERVICE\n"
            "       service call SERVICE CODE [i32 N | i64 N | s16 STR | s8 STR] ...\n"
            "Options:\n"
            "   i32: Write the 32-bit integer N into the send parcel.\n"
            "   i64: Write the 64-bit integer N into the send parcel.\n"
            "   s16: Write the UTF-16 string STR into the send parcel.\n"
            "   s8: Write the UTF-8 string STR into the send parcel.\n");
}

// Accepts s only if the whole string is one number within min and max, both included; on failure
// *out is left untouched. Base 0 lets the prefix choose the base, so "16", "0x10" and "020" all
// give 16.
bool parseInteger(const char* s, long long min, long long max, long long* out) {
    // strtoll reports overflow only through errno and does not reset it on success, so an old
    // error would make a good number look bad.
    errno = 0;
    char* end = nullptr;
    const long long v = strtoll(s, &end, 0);
    // An empty string stops at end == s, and trailing text such as "12x" at *end.
    if (errno != 0 || end == s || *end != '\0' || v < min || v > max) return false;
    *out = v;
    return true;
}

// One line of words, or an indented block with offsets for longer data.
void printParcel(const Parcel& p) {
    const size_t size = p.dataSize();
    const uint8_t* d = p.data();
    printf("Result: Parcel(");
    if (size == 0) {
        printf("NULL)\n");
        return;
    }
    // Up to 16 bytes stay on the "Result" line; 20 bytes give two rows, at offsets 0x00000000 and
    // 0x00000010, the second holding one word.
    const bool block = size > 16;
    for (size_t line = 0; line < size; line += 16) {
        if (block) printf("\n  0x%08zx: ", line);
        const size_t end = line + 16 < size ? line + 16 : size;
        for (size_t w = line; w < end; w += 4) {
            uint32_t word = 0;
            // The last word may be short: only the bytes that exist are copied, and the rest stay
            // zero. On a little-endian machine the bytes 01 02 03 print as 00030201.
            memcpy(&word, d + w, end - w < 4 ? end - w : 4);
            printf("%08x ", word);
        }
        printf("'");
        for (size_t i = line; i < end; i++) putchar(isprint(d[i]) ? d[i] : '.');
        printf("'");
    }
    printf("%s)\n", block ? "\n" : "");
}

int list(const sp<IServiceManager>& sm) {
    const Vector<String16> services = sm->listServices();
    printf("Found %zu services:\n", services.size());
    for (size_t i = 0; i < services.size(); i++) {
        // The service may have gone since the names were fetched; it is then listed with an empty
        // descriptor.
        const sp<IBinder> service = sm->checkService(services[i]);
        const String16 descriptor = service != nullptr ? service->getInterfaceDescriptor() : String16();
        printf("%zu\t%s: [%s]\n", i, String8(services[i]).string(), String8(descriptor).string());
    }
    return 0;
}

int check(const sp<IServiceManager>& sm, const char* name) {
    const bool found = sm->checkService(String16(name)) != nullptr;
    printf("Service %s: %s\n", name, found ? "found" : "not found");
    return 0;
}

// Appends one typed value to data. A number that does not parse fails its own branch, matches no
// later kind and so ends in false, just like an unknown kind.
bool writeArgument(Parcel& data, const char* kind, const char* value) {
    long long v;
    // The range spans signed and unsigned 32-bit values, so both -1 and 0xffffffff are accepted
    // and write the same four bytes.
    if (strcmp(kind, "i32") == 0 && parseInteger(value, INT32_MIN, UINT32_MAX, &v)) {
        data.writeInt32(static_cast<int32_t>(v));
    } else if (strcmp(kind, "i64") == 0 && parseInteger(value, INT64_MIN, INT64_MAX, &v)) {
        data.writeInt64(v);
    } else if (strcmp(kind, "s16") == 0) {
        data.writeString16(String16(value));
    } else if (strcmp(kind, "s8") == 0) {
        data.writeString8(String8(value));
    } else {
        return false;
    }
    return true;
}

// Takes the arguments after the word "call": argv[0] is the service, argv[1] the code, and KIND
// VALUE pairs follow from argv[2]. main guarantees the first two.
int call(const sp<IServiceManager>& sm, int argc, char** argv) {
    const sp<IBinder> service = sm->checkService(String16(argv[0]));
    if (service == nullptr) {
        fprintf(stderr, "service: Service %s does not exist\n", argv[0]);
        return 10;
    }
    long long code;
    if (!parseInteger(argv[1], 0, UINT32_MAX, &code)) {
        fprintf(stderr, "service: invalid transaction code %s\n", argv[1]);
        return 1;
    }
    Parcel data, reply;
    // The token goes in ahead of the arguments, as a service that checks its interface reads it
    // first; the service itself is asked for the name.
    data.writeInterfaceToken(service->getInterfaceDescriptor());
    for (int i = 2; i < argc; i += 2) {
        // A kind with no value after it is refused before argv[i + 1] is read.
        if (i + 1 >= argc || !writeArgument(data, argv[i], argv[i + 1])) {
            fprintf(stderr, "service: bad argument %s%s%s\n", argv[i], i + 1 < argc ? " " : "",
                    i + 1 < argc ? argv[i + 1] : "");
            usage(stderr);
            return 1;
        }
    }
    const status_t err = service->transact(static_cast<uint32_t>(code), data, &reply);
    // A failed transaction counts as a result: it is printed to stdout and the exit status is 0.
    if (err != NO_ERROR) {
        printf("Result: Parcel(Error: %d \"%s\")\n", err, strerror(-err));
        return 0;
    }
    printParcel(reply);
    return 0;
}

bool asksForHelp(const char* arg) { return strcmp(arg, "-h") == 0 || strcmp(arg, "-?") == 0 || strcmp(arg, "--help") == 0; }

// The registry as it is now: a tool reports its absence rather than wait for it.
sp<IServiceManager> currentServiceManager() {
    const sp<ProcessState> proc = ProcessState::self();
    // Without a driver getContextObject would still hand out a proxy, whose calls then fail, so
    // the connection is checked first.
    if (!proc->ensureConnected()) return nullptr;
    return interface_cast<IServiceManager>(proc->getContextObject(nullptr));
}

}  // namespace

int main(int argc, char** argv) {
    // Help is answered before the driver is contacted, so it works without one.
    if (argc < 2 || asksForHelp(argv[1])) {
        usage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 20 : 0;
    }
    const sp<IServiceManager> sm = currentServiceManager();
    if (sm == nullptr) {
        fprintf(stderr, "service: Unable to get default service manager!\n");
        return 20;
    }
    const char* cmd = argv[1];
    if (strcmp(cmd, "list") == 0 && argc == 2) return list(sm);
    if (strcmp(cmd, "check") == 0 && argc == 3) return check(sm, argv[2]);
    if (strcmp(cmd, "call") == 0 && argc >= 4) return call(sm, argc - 2, argv + 2);
    // A known command with the wrong number of arguments ends up here too.
    fprintf(stderr, "service: Unknown command %s\n", cmd);
    usage(stderr);
    return 20;
}
