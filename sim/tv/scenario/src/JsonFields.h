// Typed reads of one JSON object's members, each failure said once as
// "<key path>: <what was expected>".
#ifndef TVSIM_JSONFIELDS_H
#define TVSIM_JSONFIELDS_H

#include <stdint.h>

#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

namespace tvsim {

class JsonFields {
public:
    // `value` must outlive this object; `path` names it in messages ("" for the top).
    JsonFields(const nlohmann::json& value, std::string path, std::string& error);

    // The value is an object whose keys are all among `keys`.
    bool objectOf(std::initializer_list<const char*> keys);

    // Each reader leaves `out` alone when the key is absent.
    template <typename T>
    bool integer(const char* key, int64_t low, int64_t high, T& out) {
        int64_t v = 0;
        if (!integerValue(key, low, high, v)) return false;
        if (has(key)) out = static_cast<T>(v);
        return true;
    }
    bool boolean(const char* key, bool& out);
    bool string(const char* key, size_t maxLength, std::string& out);
    // An integer 1..1000, or "never" (kNeverShows).
    bool pollNumber(const char* key, int& out);

    bool has(const char* key) const;
    const nlohmann::json& at(const char* key) const { return mValue.at(key); }
    std::string pathOf(const char* key) const;
    // Records "<path of key>: <expected>" and returns false.
    bool fail(const std::string& path, const std::string& expected);

private:
    bool integerValue(const char* key, int64_t low, int64_t high, int64_t& out);

    const nlohmann::json& mValue;
    const std::string mPath;
    std::string& mError;
};

// Checks that `value` is an integer within [low, high] and gives it.
bool integerWithin(const nlohmann::json& value, int64_t low, int64_t high, int64_t& out);

}  // namespace tvsim

#endif
