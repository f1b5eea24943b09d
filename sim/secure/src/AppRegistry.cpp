/*
 * Keeps a map from mailbox class to application, filled by add at setup and by query for test
 * names, which byClass then searches for the receiver of a message.
 */
#include "AppRegistry.h"

namespace securesim {

void AppRegistry::add(const std::string &name, std::uint8_t msgClass, std::unique_ptr<TrustedApp> app)
{
    // The raw pointer must be taken before the move below empties app; mOwned keeps the object
    // alive.
    mByClass[msgClass] = Entry {name.substr(0, kNameLen), app.get()};
    mOwned.push_back(std::move(app));
}

std::optional<std::uint8_t> AppRegistry::query(const std::string &name)
{
    std::string key = name.substr(0, kNameLen);
    for (const auto &[cls, entry] : mByClass)
        if (entry.name == key)
            return cls;
    if (key.compare(0, 4, "test") != 0 || mNextDynamic > 0xFF)
        return std::nullopt;
    // The first new test name gets 0x40, the next 0x41.
    auto cls = static_cast<std::uint8_t>(mNextDynamic++);
    mByClass[cls] = Entry {key, &mTestApp};
    return cls;
}

const AppRegistry::Entry *AppRegistry::byClass(std::uint8_t msgClass) const
{
    auto it = mByClass.find(msgClass);
    return it == mByClass.end() ? nullptr : &it->second;
}

}  // namespace securesim
