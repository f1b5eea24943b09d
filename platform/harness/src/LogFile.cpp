#include "LogFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace harness {

LogFile::LogFile(std::string path) : m_path(std::move(path)) {}

LogFile::~LogFile() { closeFile(); }

void LogFile::closeFile() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
    m_appendEnd = -1;
}

int LogFile::prepare() {
    struct stat named;
    if (m_fd >= 0 && (stat(m_path.c_str(), &named) != 0 || named.st_dev != m_dev || named.st_ino != m_ino)) {
        closeFile();
    }
    if (m_fd >= 0) return 0;
    // Readable too, so that its last byte can be looked at.
    const int fd = open(m_path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    struct stat opened;
    if (fstat(fd, &opened) != 0) {
        const int error = errno;
        close(fd);
        return error;
    }
    m_fd = fd;
    m_dev = opened.st_dev;
    m_ino = opened.st_ino;
    return 0;
}

int LogFile::append(const char* data, size_t size, size_t* landed) {
    *landed = 0;
    if (m_fd < 0) return EBADF;
    int error = 0;
    while (*landed < size) {
        const ssize_t n = write(m_fd, data + *landed, size - *landed);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            break;
        }
        *landed += size_t(n);
    }
    // With O_APPEND the offset is where these bytes ended.
    m_appendEnd = lseek(m_fd, 0, SEEK_CUR);
    return error;
}

bool LogFile::endsMidLine() const {
    // What cannot be looked at counts as a line not ended: a blank line is
    // harmless, a result glued to other text is lost to a driver.
    struct stat st;
    if (m_fd < 0) return false;
    if (fstat(m_fd, &st) != 0) return true;
    if (st.st_size == 0) return false;
    char last = 0;
    return pread(m_fd, &last, 1, st.st_size - 1) != 1 || last != '\n';
}

bool LogFile::unchangedSinceAppend() const {
    struct stat st;
    return m_fd >= 0 && m_appendEnd >= 0 && fstat(m_fd, &st) == 0 && st.st_size == m_appendEnd;
}

}  // namespace harness
