/*
 * Reads members of a JSON object with type and range checks. A reader returns true for an absent
 * key and leaves the output as it was, so defaults set beforehand survive; for a wrong value it
 * returns false after fail has stored the key's path and what was expected. Callers can therefore
 * chain readers with && and stop at the first error.
 */
#include "JsonFields.h"

#include <limits>

#include <tvsim/Scenario.h>

namespace tvsim {

using nlohmann::json;

// Takes integers only: 5.0 is a float to the JSON library and is refused. out may be written even
// when the range check fails, so use it only after true.
bool integerWithin(const json& value, int64_t low, int64_t high, int64_t& out) {
    if (!value.is_number_integer()) return false;
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        // Beyond the signed range the cast below would turn a large number into a negative one,
        // which might then pass the range check.
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
        out = static_cast<int64_t>(u);
    } else {
        out = value.get<int64_t>();
    }
    return out >= low && out <= high;
}

JsonFields::JsonFields(const json& value, std::string path, std::string& error)
    : mValue(value), mPath(std::move(path)), mError(error) {}

std::string JsonFields::pathOf(const char* key) const {
    // "scan" and "stepMs" give "scan.stepMs"; at the top the key stands alone.
    return mPath.empty() ? std::string(key) : mPath + "." + key;
}

bool JsonFields::fail(const std::string& path, const std::string& expected) {
    mError = (path.empty() ? std::string("(top)") : path) + ": " + expected;
    return false;
}

bool JsonFields::has(const char* key) const {
    return mValue.is_object() && mValue.contains(key);
}

bool JsonFields::objectOf(std::initializer_list<const char*> keys) {
    if (!mValue.is_object()) return fail(mPath, "an object");
    for (const auto& item : mValue.items()) {
        bool known = false;
        for (const char* key : keys) known = known || item.key() == key;
        // A misspelt key would otherwise count as absent and silently leave the default in place.
        if (!known) return fail(pathOf(item.key().c_str()), "unknown key");
    }
    return true;
}

bool JsonFields::integerValue(const char* key, int64_t low, int64_t high, int64_t& out) {
    if (!has(key)) return true;
    if (integerWithin(mValue.at(key), low, high, out)) return true;
    return fail(pathOf(key), "an integer from " + std::to_string(low) + " to " + std::to_string(high));
}

bool JsonFields::boolean(const char* key, bool& out) {
    if (!has(key)) return true;
    if (!mValue.at(key).is_boolean()) return fail(pathOf(key), "true or false");
    out = mValue.at(key).get<bool>();
    return true;
}

bool JsonFields::string(const char* key, size_t maxLength, std::string& out) {
    if (!has(key)) return true;
    const json& v = mValue.at(key);
    // The limit is in bytes, so a UTF-8 name with umlauts has room for fewer characters.
    if (!v.is_string() || v.get_ref<const std::string&>().size() > maxLength) {
        return fail(pathOf(key), "a string of at most " + std::to_string(maxLength) + " bytes");
    }
    out = v.get<std::string>();
    return true;
}

bool JsonFields::pollNumber(const char* key, int& out) {
    if (!has(key)) return true;
    const json& v = mValue.at(key);
    int64_t n = 0;
    if (v.is_string() && v.get_ref<const std::string&>() == "never") {
        out = kNeverShows;
    } else if (integerWithin(v, 1, 1000, n)) {
        out = static_cast<int>(n);
    } else {
        return fail(pathOf(key), "an integer from 1 to 1000 or \"never\"");
    }
    return true;
}

}  // namespace tvsim
