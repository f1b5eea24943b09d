// The system's log call. Lines go to standard output in the platform's
// fixed format; defined here so that they take precedence over liblog's
// for the whole process (libbinder comes before liblog in the load order).
#include <android/log.h>

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr size_t kMaxLine = 127;
// Includes the terminating zero, so a formatted message keeps at most 4095 characters and
// vsnprintf cuts the rest.
constexpr size_t kMaxMessage = 4096;

char priorityLetter(int prio) {
    static const char letters[] = "VDIWEF";
    // The letters follow the order of the priorities: ANDROID_LOG_INFO is 4 and
    // ANDROID_LOG_VERBOSE 2, so index 2 gives 'I'.
    return (prio >= ANDROID_LOG_VERBOSE && prio <= ANDROID_LOG_FATAL) ? letters[prio - ANDROID_LOG_VERBOSE] : 'X';
}

void writeLine(char letter, const char* tag, int pid, int tid, const char* text, size_t len) {
    // The precision bounds the text, which need not end at len. A tag shorter than 8 characters is
    // padded on the left, a longer one is printed whole.
    fprintf(stdout, "%c/%8s( %d %d): %.*s\n", letter, tag, pid, tid, static_cast<int>(len), text);
}

}  // namespace

extern "C" {

int __android_log_write(int prio, const char* tag, const char* text) {
    if (tag == nullptr) tag = "";
    if (text == nullptr) text = "";
    const char letter = priorityLetter(prio);
    const int pid = getpid();
    const int tid = static_cast<int>(syscall(SYS_gettid));

    // Held across the whole message so that lines of other threads cannot come between its own.
    // The lock is recursive, so fprintf can take it again.
    flockfile(stdout);
    const char* p = text;
    // Runs at least once, so empty text still gives a line. "a\n" gives one line, "a\n\nb" three
    // with the middle one empty.
    do {
        const char* eol = strchr(p, '\n');
        size_t len = eol ? size_t(eol - p) : strlen(p);
        // A long line goes out as several lines of at most kMaxLine characters.
        do {
            // 300 characters go out as 127, 127 and 46.
            const size_t chunk = len < kMaxLine ? len : kMaxLine;
            writeLine(letter, tag, pid, tid, p, chunk);
            p += chunk;
            len -= chunk;
        } while (len > 0);
        if (eol) p = eol + 1;
    } while (*p != '\0');
    fflush(stdout);
    funlockfile(stdout);
    return 1;
}

int __android_log_vprint(int prio, const char* tag, const char* fmt, va_list ap) {
    char buf[kMaxMessage];
    vsnprintf(buf, sizeof buf, fmt, ap);
    return __android_log_write(prio, tag, buf);
}

int __android_log_print(int prio, const char* tag, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    const int r = __android_log_vprint(prio, tag, fmt, ap);
    va_end(ap);
    return r;
}

int __android_log_buf_write(int bufID, int prio, const char* tag, const char* text) {
    (void)bufID;
    return __android_log_write(prio, tag, text);
}

int __android_log_buf_print(int bufID, int prio, const char* tag, const char* fmt, ...) {
    (void)bufID;
    va_list ap;
    va_start(ap, fmt);
    const int r = __android_log_vprint(prio, tag, fmt, ap);
    va_end(ap);
    return r;
}

void __android_log_assert(const char* cond, const char* tag, const char* fmt, ...) {
    char buf[kMaxMessage];
    if (fmt != nullptr) {
        va_list ap;
        va_start(ap, fmt);
        vsnprintf(buf, sizeof buf, fmt, ap);
        va_end(ap);
    } else {
        snprintf(buf, sizeof buf, "Assertion failed: %s", cond ? cond : "");
    }
    // This flushes standard output, so the message is out before abort, which need not flush it.
    __android_log_write(ANDROID_LOG_FATAL, tag, buf);
    abort();
}

}  // extern "C"
