/*
 * Stores strings by key under the object's mutex; numbers have their own map, so a key can hold
 * both kinds.
 */
#include "Settings.h"

namespace tvsim {

void Settings::setText(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(mLock);
    mTexts[key] = value;
}

std::string Settings::text(const std::string& key, const std::string& otherwise) {
    std::lock_guard<std::mutex> lock(mLock);
    const auto it = mTexts.find(key);
    return it == mTexts.end() ? otherwise : it->second;
}

}  // namespace tvsim
