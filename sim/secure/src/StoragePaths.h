// Where a secure file named in a request lives. A relative path is the
// client's: it is taken from the client process's working directory. With a
// storage root, only paths whose folder lies inside the root are served, and
// the folder is reached from the root one component at a time without
// following links, so swapping a folder for a link cannot lead outside.
#ifndef SECURESIM_STORAGEPATHS_H
#define SECURESIM_STORAGEPATHS_H

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace securesim {

// An open folder and a file name in it; the path is kept for messages.
class StorageTarget {
public:
    StorageTarget(int dirFd, std::string name, std::string path)
        : mDirFd(dirFd), mName(std::move(name)), mPath(std::move(path))
    {
    }
    StorageTarget(StorageTarget &&other) noexcept;
    StorageTarget(const StorageTarget &) = delete;
    StorageTarget &operator=(const StorageTarget &) = delete;
    StorageTarget &operator=(StorageTarget &&) = delete;
    ~StorageTarget();

    int dirFd() const { return mDirFd; }
    const std::string &name() const { return mName; }
    const std::string &path() const { return mPath; }

private:
    int mDirFd;
    std::string mName;
    std::string mPath;
};

class StoragePaths {
public:
    explicit StoragePaths(std::string root) : mRoot(std::move(root)) {}

    // The folder and name to use, or nothing (with a reason) when it is refused.
    std::optional<StorageTarget> resolve(const std::string &path, pid_t client, std::string &why) const;

private:
    std::optional<StorageTarget> belowRoot(const std::string &full, std::string &why) const;

    std::string mRoot;
};

// Replaces the file with new contents atomically (a reader sees the old or the
// new file, never a mix), keeping the mode of a file that was there. Temporary
// files of earlier writers of this file that are no longer alive are removed first.
bool replaceFile(const StorageTarget &target, const std::vector<std::uint8_t> &contents, std::string &why);

}  // namespace securesim

#endif
