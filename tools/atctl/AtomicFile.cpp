/*
 * Builds the new contents in a temporary in the target's own folder, as rename cannot cross file
 * systems, then syncs it, renames it and syncs the folder. A failure after the temporary exists
 * removes it and is reported through failWith, which reads errno; errno is therefore saved before
 * cleanup calls that may change it.
 */
#include "AtomicFile.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace atctl {

namespace {

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The mode a plain open would give: mkstemp's 0600 is not what a report reader expects.
mode_t createMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool failWith(std::string* error) {
    *error = strerror(errno);
    return false;
}

// The rename itself is on the disk only once the folder is.
void syncFolder(const std::string& path) {
    const int fd = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)fsync(fd);
    close(fd);
}

}  // namespace

bool replaceFile(const std::string& path, const std::function<bool(FILE*)>& write, std::string* error) {
    // umask can be read only by setting it, so this is done once: a mask of 022 gives 0644, and a
    // later change of the mask is not seen.
    static const mode_t mode = createMode();
    const std::string base = path.substr(path.rfind('/') + 1);
    std::string temporary = folderOf(path) + "/." + base + ".XXXXXX";
    const int fd = mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0) return failWith(error);
    FILE* file = fdopen(fd, "w");
    if (file == nullptr) {
        const int saved = errno;
        close(fd);
        unlink(temporary.c_str());
        errno = saved;
        return failWith(error);
    }
    // The order matters: fflush hands stdio's buffer to the kernel, and only then can fsync put it
    // on the disk.
    bool written = fchmod(fd, mode) == 0 && write(file) && fflush(file) == 0 && fsync(fd) == 0;
    int saved = errno;
    if (fclose(file) != 0 && written) {
        written = false;
        saved = errno;
    }
    if (written && rename(temporary.c_str(), path.c_str()) == 0) {
        syncFolder(path);
        return true;
    }
    if (written) saved = errno;
    unlink(temporary.c_str());
    errno = saved;
    return failWith(error);
}

}  // namespace atctl
