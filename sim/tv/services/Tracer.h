// The --trace line of one request: "trace: <service> <operation>(<arguments>)".
#ifndef TVSIM_TRACER_H
#define TVSIM_TRACER_H

#include <stdint.h>

#include <string>
#include <type_traits>

#include <utils/String8.h>

namespace tvsim {

// A string argument is shown quoted, with C escapes for anything unprintable.
std::string quoted(const char* text, size_t length);

class Tracer {
public:
    Tracer(const char* service, bool enabled) : mService(service), mEnabled(enabled) {}

    template <typename... Args>
    void operator()(const char* operation, const Args&... args) const {
        if (!mEnabled) return;
        std::string text;
        (append(text, args), ...);
        print(operation, text);
    }

private:
    template <typename T>
    static void append(std::string& text, const T& value) {
        if (!text.empty()) text += ", ";
        if constexpr (std::is_same_v<T, bool>) {
            text += value ? "true" : "false";
        } else if constexpr (std::is_same_v<T, android::String8>) {
            text += quoted(value.string(), value.size());
        } else {
            static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "numbers, bools and strings are traced");
            text += std::to_string(static_cast<int64_t>(value));
        }
    }
    void print(const char* operation, const std::string& arguments) const;

    const char* mService;
    bool mEnabled;
};

}  // namespace tvsim

#endif
