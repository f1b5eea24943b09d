#include "FileTail.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace atctl {

FileTail::~FileTail() {
    if (m_fd >= 0) close(m_fd);
}

bool FileTail::open(const std::string& path, std::string* error) {
    m_path = path;
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        *error = path + ": " + strerror(errno);
        return false;
    }
    skipToEnd();
    return true;
}

long long FileTail::size() const {
    struct stat st;
    return fstat(m_fd, &st) == 0 ? (long long)st.st_size : -1;
}

void FileTail::skipToEnd() {
    lseek(m_fd, 0, SEEK_END);
    // A kept fragment would otherwise be joined to text written after the skip.
    m_partial.clear();
}

std::vector<std::string> FileTail::newLines() {
    char buffer[4096];
    std::vector<std::string> lines;
    // The rest of the file first, then, once, the file that replaced it.
    for (int file = 0; file < 2; file++) {
        for (;;) {
            const ssize_t n = read(m_fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            m_partial.append(buffer, size_t(n));
        }
        for (std::string& line : takeCompleteLines(m_partial)) lines.push_back(std::move(line));
        if (!follow()) break;
    }
    return lines;
}

bool FileTail::takeReopened() {
    const bool reopened = m_reopened;
    m_reopened = false;
    return reopened;
}

bool FileTail::follow() {
    struct stat now;
    struct stat open;
    if (fstat(m_fd, &open) != 0) return false;
    // A path that names no file yet: the rotation is under way, and the old file is all there is.
    if (stat(m_path.c_str(), &now) == 0 && (now.st_ino != open.st_ino || now.st_dev != open.st_dev)) {
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        close(m_fd);
        m_fd = fd;
        m_reopened = true;
    } else if (open.st_size >= lseek(m_fd, 0, SEEK_CUR)) {
        return false;
    } else {
        lseek(m_fd, 0, SEEK_SET);
    }
    // A line cut by the rotation or the truncation is not completed by the new start.
    m_partial.clear();
    return true;
}

std::vector<std::string> takeCompleteLines(std::string& buffer) {
    std::vector<std::string> lines;
    size_t start = 0;
    // "ab\ncd" yields "ab" and leaves "cd" in the buffer.
    for (size_t end; (end = buffer.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(buffer.substr(start, end - start));
    }
    buffer.erase(0, start);
    return lines;
}

}  // namespace atctl
