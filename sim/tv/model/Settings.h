// What setters the model does not use have stored, for their getters.
#ifndef TVSIM_SETTINGS_H
#define TVSIM_SETTINGS_H

#include <stdint.h>

#include <map>
#include <mutex>
#include <string>
#include <type_traits>

namespace tvsim {

class Settings {
public:
    template <typename T>
    void set(const std::string& key, T value) {
        static_assert(std::is_arithmetic_v<T>, "numbers only; strings use setText");
        std::lock_guard<std::mutex> lock(mLock);
        mNumbers[key] = static_cast<int64_t>(value);
    }

    // The stored value cut to T, or `otherwise` when nothing was stored.
    template <typename T>
    T get(const std::string& key, T otherwise) {
        std::lock_guard<std::mutex> lock(mLock);
        const auto it = mNumbers.find(key);
        return it == mNumbers.end() ? otherwise : static_cast<T>(it->second);
    }

    void setText(const std::string& key, const std::string& value);
    std::string text(const std::string& key, const std::string& otherwise = std::string());

private:
    std::mutex mLock;
    std::map<std::string, int64_t> mNumbers;
    std::map<std::string, std::string> mTexts;
};

}  // namespace tvsim

#endif
