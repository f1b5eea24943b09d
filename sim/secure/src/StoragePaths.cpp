#include "StoragePaths.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace securesim {

namespace {

std::string clientCwd(pid_t client)
{
    char buf[PATH_MAX];
    std::string link = "/proc/" + std::to_string(client) + "/cwd";
    ssize_t n = readlink(link.c_str(), buf, sizeof(buf) - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

std::string realFolder(const std::string &path)
{
    std::string folder = path.substr(0, path.find_last_of('/'));
    char buf[PATH_MAX];
    return realpath(folder.empty() ? "/" : folder.c_str(), buf) ? std::string(buf) : std::string();
}

bool isInside(const std::string &folder, const std::string &root)
{
    return folder == root || (folder.size() > root.size() && folder.compare(0, root.size(), root) == 0 &&
                              (root == "/" || folder[root.size()] == '/'));
}

}  // namespace

std::optional<std::string> StoragePaths::resolve(const std::string &path, pid_t client, std::string &why) const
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
    if (mRoot.empty())
        return full;
    char rootBuf[PATH_MAX];
    std::string folder = realFolder(full);
    if (!realpath(mRoot.c_str(), rootBuf) || folder.empty() || !isInside(folder, rootBuf)) {
        why = "outside the storage root";
        return std::nullopt;
    }
    return folder + full.substr(full.find_last_of('/'));
}

bool replaceFile(const std::string &path, const std::vector<std::uint8_t> &contents, std::string &why)
{
    struct stat old {};
    mode_t mode = stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0600;
    std::string tmp = path + ".sstmp." + std::to_string(getpid());
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        why = std::string("cannot create ") + tmp + ": " + std::strerror(errno);
        return false;
    }
    bool ok = fchmod(fd, mode) == 0;
    std::size_t done = 0;
    while (ok && done < contents.size()) {
        ssize_t n = write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok || rename(tmp.c_str(), path.c_str()) != 0) {
        why = std::string("cannot write ") + path + ": " + std::strerror(errno);
        unlink(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace securesim
