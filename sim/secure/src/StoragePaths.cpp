/*
 * Turns a path from a client's request into an open folder plus a file name, and replaces files
 * through that pair. `resolve` first makes the path absolute, then opens its folder as named or,
 * when a storage root is set, leaves the choice to `belowRoot`. The resulting `StorageTarget` owns
 * the folder's descriptor until it is destroyed. `replaceFile` names its files relative to that
 * descriptor, so moving or swapping the folder's path after `resolve` does not redirect the write.
 */
#include "StoragePaths.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace securesim {

namespace {

// Stands between the target's name and the writer's process id: process 812 replacing "a.bin"
// writes "a.bin.sstmp.812". The cleanup reads the id back from behind this mark.
constexpr char kTempMark[] = ".sstmp.";

// Empty when the link cannot be read, for example because the client has exited; `resolve` then
// refuses the path.
std::string clientCwd(pid_t client)
{
    char buf[PATH_MAX];
    std::string link = "/proc/" + std::to_string(client) + "/cwd";
    // `readlink` adds no terminator, so the string is built from the returned length.
    ssize_t n = readlink(link.c_str(), buf, sizeof(buf) - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

// "a//b/./c/../d" -> "/a/b/d", by the text alone.
std::string normalise(const std::string &path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(start, end - start);
        // A ".." with nothing left to drop is ignored: "/../a" becomes "/a".
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out;
    for (const std::string &p : parts)
        out += "/" + p;
    return out.empty() ? "/" : out;
}

// The part of `path` below `root` ("" for the root itself), or nothing.
std::optional<std::string> below(const std::string &path, const std::string &root)
{
    if (path == root)
        return std::string();
    // The added slash keeps the match to whole components: "/a/bc" is not below "/a/b". The root
    // "/" already ends in one.
    std::string prefix = root == "/" ? root : root + "/";
    if (path.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    return path.substr(prefix.size());
}

// Follows links, and gives an empty string when a component is missing or cannot be reached.
std::string realPath(const std::string &path)
{
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

// Opens each folder of `rel` below `fd` in turn, never following a link; takes `fd`.
int openBelow(int fd, const std::string &rel)
{
    std::size_t start = 0;
    while (fd >= 0 && start < rel.size()) {
        std::size_t end = rel.find('/', start);
        if (end == std::string::npos)
            end = rel.size();
        // `O_NOFOLLOW` guards just the last component of a path, which is why the folders are
        // opened one by one. A failed open gives -1, which ends the loop after the parent has been
        // closed, so no descriptor is left over. An empty `rel` returns `fd` unchanged.
        int next = openat(fd, rel.substr(start, end - start).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        close(fd);
        fd = next;
        start = end + 1;
    }
    return fd;
}

bool writerIsGone(const std::string &pidText)
{
    char *end = nullptr;
    long pid = std::strtol(pidText.c_str(), &end, 10);
    // A name with anything but a positive number behind the mark, such as "12x", is not taken for
    // ours and stays. Zero and negative ids must not reach `kill`, where they mean process groups.
    // Signal 0 only probes; an error other than `ESRCH`, such as `EPERM`, counts as alive.
    if (pidText.empty() || *end != '\0' || pid <= 0)
        return false;
    // Replies go one at a time, so a temporary file of this process is a leftover too.
    return pid == getpid() || (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
}

void removeStaleTemps(const StorageTarget &target)
{
    // `closedir` closes the descriptor it was given, so the listing gets one of its own and the
    // target's stays open. If the folder cannot be listed, the cleanup is skipped without an
    // error.
    int fd = openat(target.dirFd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = fd >= 0 ? fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0)
            close(fd);
        return;
    }
    const std::string prefix = target.name() + kTempMark;
    while (dirent *e = readdir(dir)) {
        std::string entry = e->d_name;
        if (entry.compare(0, prefix.size(), prefix) == 0 && writerIsGone(entry.substr(prefix.size())))
            unlinkat(target.dirFd(), entry.c_str(), 0);
    }
    closedir(dir);
}

bool writeAll(int fd, const std::vector<std::uint8_t> &contents)
{
    std::size_t done = 0;
    while (done < contents.size()) {
        ssize_t n = write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A short write just moves `done` on; a result of zero counts as failure, since repeating
        // it might never end.
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

StorageTarget::StorageTarget(StorageTarget &&other) noexcept
    : mDirFd(other.mDirFd), mName(std::move(other.mName)), mPath(std::move(other.mPath))
{
    // Without this both objects would close the same descriptor, and the second close could hit an
    // unrelated file opened since.
    other.mDirFd = -1;
}

StorageTarget::~StorageTarget()
{
    if (mDirFd >= 0)
        close(mDirFd);
}

std::optional<StorageTarget> StoragePaths::resolve(const std::string &path, pid_t client, std::string &why) const
{
    if (path.empty() || path.back() == '/') {
        why = "no file name";
        return std::nullopt;
    }
    std::string full = path;
    if (path[0] != '/') {
        std::string cwd = clientCwd(client);
        if (cwd.empty()) {
            why = "the client's working directory is unknown";
            return std::nullopt;
        }
        full = cwd + "/" + path;
    }
    if (!mRoot.empty())
        return belowRoot(full, why);
    std::size_t slash = full.find_last_of('/');
    // For "/a" the slash is at 0 and the text before it is empty, so the folder has to be named as
    // "/".
    std::string folder = slash == 0 ? "/" : full.substr(0, slash);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot open folder " + folder + ": " + std::strerror(errno);
        return std::nullopt;
    }
    return StorageTarget(fd, full.substr(slash + 1), full);
}

// The root itself is the operator's and may be reached through links; below it, the
// folders are walked without following any. A path that reaches the root's folders through
// links is walked again along its real folder, which a swap can only make fail.
std::optional<StorageTarget> StoragePaths::belowRoot(const std::string &full, std::string &why) const
{
    const std::string norm = normalise(full);
    const std::size_t slash = norm.find_last_of('/');
    const std::string folder = slash == 0 ? "/" : norm.substr(0, slash);
    const std::string name = norm.substr(slash + 1);
    const std::string root = realPath(mRoot);
    // Set ahead of the checks because each refusal below gives this reason, a folder that cannot
    // be opened included. It is also set on success, so callers should go by the result and not by
    // `why`.
    why = "outside the storage root";
    if (root.empty() || name.empty())
        return std::nullopt;
    std::optional<std::string> byText = below(folder, root);
    // The root may be configured through a link. With "/srv/s" leading to "/data/s", a request for
    // "/srv/s/x" is not below the real root by its text, but it is below the root as configured.
    if (!byText)
        byText = below(folder, normalise(mRoot));
    // The second candidate serves folders that reach the root through links elsewhere, or that
    // hold a link the first walk refused. Both walks start at the real root.
    for (const auto &rel : {byText, below(realPath(folder), root)}) {
        if (!rel)
            continue;
        int fd = openBelow(open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), *rel);
        if (fd >= 0)
            return StorageTarget(fd, name, norm);
    }
    return std::nullopt;
}

bool replaceFile(const StorageTarget &target, const std::vector<std::uint8_t> &contents, std::string &why)
{
    const int dir = target.dirFd();
    struct stat old {};
    // Only a regular file hands on its mode. A link is not followed here, and the rename later
    // replaces the link itself, not what it points to.
    bool existed = fstatat(dir, target.name().c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode);
    mode_t mode = existed ? (old.st_mode & 07777) : 0600;
    // Has to come before the create: a leftover carrying this process's own id would make `O_EXCL`
    // fail.
    removeStaleTemps(target);
    std::string tmp = target.name() + kTempMark + std::to_string(getpid());
    int fd = openat(dir, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        why = "cannot create a temporary file beside " + target.path() + ": " + std::strerror(errno);
        return false;
    }
    // The umask trims the mode given to `openat` (0660 under 022 becomes 0640), so `fchmod` sets
    // it in full. Syncing before the rename keeps the name from pointing at contents not yet on
    // disk after a crash.
    bool ok = fchmod(fd, mode) == 0 && writeAll(fd, contents) && fsync(fd) == 0;
    // `close` stands first so that the descriptor is released even if an earlier step failed.
    ok = close(fd) == 0 && ok;
    if (!ok || renameat(dir, tmp.c_str(), dir, target.name().c_str()) != 0) {
        why = "cannot write " + target.path() + ": " + std::strerror(errno);
        unlinkat(dir, tmp.c_str(), 0);
        return false;
    }
    return true;
}

}  // namespace securesim
