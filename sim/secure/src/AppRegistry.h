// The trusted applications by name and by mailbox class. Names are compared
// on their first 8 characters, as the mailbox carries them. Any name that
// begins with "test" is a test application with a class of its own, handed
// out at its first query, so tests can have as many applications as they need.
#ifndef SECURESIM_APPREGISTRY_H
#define SECURESIM_APPREGISTRY_H

#include "TestTA.h"
#include "TrustedApp.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace securesim {

class AppRegistry {
public:
    struct Entry {
        std::string name;
        TrustedApp *app;
    };

    static constexpr std::size_t kNameLen = 8;

    void add(const std::string &name, std::uint8_t msgClass, std::unique_ptr<TrustedApp> app);
    std::optional<std::uint8_t> query(const std::string &name);
    const Entry *byClass(std::uint8_t msgClass) const;
    const std::map<std::uint8_t, Entry> &entries() const { return mByClass; }

private:
    std::map<std::uint8_t, Entry> mByClass;
    std::vector<std::unique_ptr<TrustedApp>> mOwned;
    TestTA mTestApp;
    unsigned int mNextDynamic = 0x40;
};

}  // namespace securesim

#endif
