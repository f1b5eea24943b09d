/*
 * Writes a service's traces as readable lines on stdout and as JSON lines on a shared descriptor.
 * A request passes through in two halves on one thread: noteRequest stores its name and arguments
 * in a thread-local, and requestDone takes them out once the reply exists and joins both into one
 * line. Events need no pairing and go straight to writeJson. The descriptor and start time are
 * plain globals, so setJsonOutput has to run before other threads trace.
 */
#include "Tracer.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "TvState.h"

namespace tvsim {

namespace {

int gJsonFd = -1;
int64_t gStartMs = 0;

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
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c >= 0x20 && c < 0x7f) {
            out += char(c);
        } else {
            // An escape takes four characters and a terminator: byte 0x0a becomes \x0a.
            char escape[8];
            snprintf(escape, sizeof escape, "\\x%02x", c);
            out += escape;
        }
    }
    return out + "\"";
}

void Tracer::setJsonOutput(int fd, int64_t startMs) {
    gJsonFd = fd;
    gStartMs = startMs;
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
    // Swapping with an empty string clears the note, so a later reply on this thread with no
    // operation noted returns "" instead of repeating this one.
    std::swap(operation, tRequest.operation);
    if (operation.empty() || gJsonFd < 0) return operation;
    nlohmann::json result = nlohmann::json::array();
    const uint8_t* data = reply.data();
    // Only whole words are taken: a 10-byte reply gives two numbers and its last two bytes are
    // left out.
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

// One write per line, so that the lines of all processes stay whole in the file.
void Tracer::writeJson(nlohmann::json line) const {
    line["time"] = monotonicMs() - gStartMs;
    // String arguments can hold bytes that are not valid UTF-8; the replace handler substitutes
    // them, where the default one would throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    ssize_t n;
    // Only an interrupted call is repeated. A short write is reported and not resumed, as the
    // remainder could land after another process's line.
    while ((n = write(gJsonFd, text.data(), text.size())) < 0 && errno == EINTR) {}
    if (n != ssize_t(text.size())) {
        fprintf(stderr, "tvsim: the JSON trace lost a line: %s\n", n < 0 ? strerror(errno) : "short write");
    }
}

}  // namespace tvsim
