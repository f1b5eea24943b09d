/*
 * Writes requests and events as readable lines on stdout and as JSON lines on a descriptor the
 * processes share. A request's operation and arguments wait in a thread-local slot until
 * requestDone, on the same thread, joins them with the reply's words. Events skip the slot and go
 * straight to writeJson. The shared state supplies the start time, the lock and the count of lost
 * lines.
 */
#include "Tracer.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tvsim {

namespace {

int gJsonFd = -1;
TvState* gState = nullptr;

// The request the calling thread serves.
struct Request {
    std::string operation;
    nlohmann::json arguments;
};
thread_local Request tRequest;

}  // namespace

std::string quoted(const char* text, size_t length) {
    std::string out = "\"";
    for (size_t i = 0; i < length; ++i) {
        // Unsigned, because a negative char would be sign-extended and print more than two hex
        // digits; the byte 0xe9 comes out as \xe9.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c >= 0x20 && c < 0x7f) {
            out += char(c);
        } else {
            char escape[8];
            snprintf(escape, sizeof escape, "\\x%02x", c);
            out += escape;
        }
    }
    return out + "\"";
}

// The state is kept by address, so it must outlive all tracing. Callers of writeJson test only the
// descriptor, which is why both are set together.
void Tracer::setJsonOutput(int fd, TvState& state) {
    gJsonFd = fd;
    gState = &state;
}

bool Tracer::jsonOn() { return gJsonFd >= 0; }

void Tracer::noteRequest(const char* operation, nlohmann::json arguments) {
    tRequest.operation = operation;
    tRequest.arguments = std::move(arguments);
}

void Tracer::print(const char* operation, const std::string& arguments) const {
    flockfile(stdout);
    printf("trace: %s %s(%s)\n", mService, operation, arguments.c_str());
    fflush(stdout);
    funlockfile(stdout);
}

std::string Tracer::requestDone(const android::Parcel& reply) const {
    std::string operation;
    // Swapping empties the slot, so a later transaction on this thread that notes no operation
    // yields "" and not this request's name.
    std::swap(operation, tRequest.operation);
    if (operation.empty() || gJsonFd < 0) return operation;
    nlohmann::json result = nlohmann::json::array();
    const uint8_t* data = reply.data();
    // Bytes after the last full word are left out: a 10-byte reply gives the words at 0 and 4.
    for (size_t at = 0; data != nullptr && at + 4 <= reply.dataSize(); at += 4) {
        int32_t word;
        memcpy(&word, data + at, sizeof word);
        result.push_back(word);
    }
    writeJson({{"service", mService}, {"request", operation}, {"args", tRequest.arguments}, {"result", result}});
    return operation;
}

void Tracer::eventPosted(const char* event, const nlohmann::json& arguments, size_t clients) const {
    if (gJsonFd < 0) return;
    writeJson({{"service", mService}, {"event", event}, {"args", arguments}, {"result", clients}});
}

namespace {

// Appends `text` whole or not at all (a full disk): a part that went out is
// cut off again, so that the file stays one JSON value a line. Holds the
// trace's lock, so that no other line follows the part meanwhile.
bool appendWhole(const std::string& text, std::string& why) {
    struct stat before;
    if (fstat(gJsonFd, &before) != 0) {
        why = strerror(errno);
        return false;
    }
    ssize_t n;
    while ((n = write(gJsonFd, text.data(), text.size())) < 0 && errno == EINTR) {}
    if (n == ssize_t(text.size())) return true;
    why = n < 0 ? strerror(errno) : "short write";
    if (n > 0 && ftruncate(gJsonFd, before.st_size) != 0) {
        why += std::string("; a torn line is left: ") + strerror(errno);
    }
    return false;
}

}  // namespace

// Says once that lines are being lost, and how many once they go again.
void Tracer::writeJson(nlohmann::json line) const {
    JsonTraceState& trace = gState->jsonTrace;
    line["time"] = monotonicMs() - gState->startMs;
    // The replace handler keeps dump from throwing on a string that is not valid UTF-8.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    lockShared(trace.lock);
    std::string why;
    if (appendWhole(text, why)) {
        if (trace.dropped > 0) {
            fprintf(stderr, "tvsim: the JSON trace is written again; %lld lines were lost\n", (long long)trace.dropped);
        }
        trace.dropped = 0;
    } else if (trace.dropped++ == 0) {
        // Of three failures in a row only the first prints this; the next line written reports 3
        // lost and resets the count.
        fprintf(stderr, "tvsim: the JSON trace loses lines until it can be written again: %s\n", why.c_str());
    }
    unlockShared(trace.lock);
}

}  // namespace tvsim
