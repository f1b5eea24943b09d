// Where a secure file named in a request lives. A relative path is the
// client's: it is taken from the client process's working directory. With a
// storage root, only paths whose folder lies inside the root are served.
#ifndef SECURESIM_STORAGEPATHS_H
#define SECURESIM_STORAGEPATHS_H

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace securesim {

class StoragePaths {
public:
    explicit StoragePaths(std::string root) : mRoot(std::move(root)) {}

    // The absolute path to use, or nothing (with a reason) when it is refused.
    std::optional<std::string> resolve(const std::string &path, pid_t client, std::string &why) const;

private:
    std::string mRoot;
};

// Replaces the file with new contents atomically (a reader sees the old or the
// new file, never a mix), keeping the mode of a file that was there.
bool replaceFile(const std::string &path, const std::vector<std::uint8_t> &contents, std::string &why);

}  // namespace securesim

#endif
