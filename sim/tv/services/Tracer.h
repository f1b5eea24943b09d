// The traces of one service's requests and events: the --trace line
// "trace: <service> <operation>(<arguments>)", and the --trace-json line,
// one JSON object per request (with its reply) and per event posted.
#ifndef TVSIM_TRACER_H
#define TVSIM_TRACER_H

#include <stdint.h>

#include <string>
#include <type_traits>

#include <binder/Parcel.h>
#include <nlohmann/json.hpp>
#include <utils/String8.h>

#include "TvState.h"

namespace tvsim {

// A string argument is shown quoted, with C escapes for anything unprintable.
std::string quoted(const char* text, size_t length);

class Tracer {
public:
    Tracer(const char* service, bool enabled) : mService(service), mEnabled(enabled) {}

    // Every process of the simulator writes its JSON lines to `fd` (-1: none),
    // with times in milliseconds since the state's start, one process at a time.
    static void setJsonOutput(int fd, TvState& state);
    static bool jsonOn();

    // Notes the request this thread serves, and prints its line if enabled.
    template <typename... Args>
    void operator()(const char* operation, const Args&... args) const {
        std::string text;
        nlohmann::json json = nlohmann::json::array();
        // The arguments are shown only where a trace is on.
        if (mEnabled || jsonOn()) (append(text, json, args), ...);
        noteRequest(operation, std::move(json));
        if (mEnabled) print(operation, text);
    }

    // After a request's reply is written: its JSON line, with the reply's
    // 32-bit words as the result. The operation the request was, or "" for
    // one no operation noted.
    std::string requestDone(const android::Parcel& reply) const;
    // The JSON line of an event posted to `clients` clients.
    void eventPosted(const char* event, const nlohmann::json& arguments, size_t clients) const;

private:
    template <typename T>
    static void append(std::string& text, nlohmann::json& json, const T& value) {
        if (!text.empty()) text += ", ";
        if constexpr (std::is_same_v<T, bool>) {
            text += value ? "true" : "false";
            json.push_back(value);
        } else if constexpr (std::is_same_v<T, android::String8>) {
            text += quoted(value.string(), value.size());
            json.push_back(std::string(value.string(), value.size()));
        } else {
            static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "numbers, bools and strings are traced");
            text += std::to_string(static_cast<int64_t>(value));
            json.push_back(static_cast<int64_t>(value));
        }
    }
    static void noteRequest(const char* operation, nlohmann::json arguments);
    void print(const char* operation, const std::string& arguments) const;
    void writeJson(nlohmann::json line) const;

    const char* mService;
    bool mEnabled;
};

}  // namespace tvsim

#endif
