/*
 * Reads what is appended to an open file and hands it out in whole lines, keeping an unfinished
 * last line in m_partial until its newline arrives.
 */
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
    for (;;) {
        const ssize_t n = read(m_fd, buffer, sizeof buffer);
        // An interrupted read is retried; end of file or another error ends this round.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        m_partial.append(buffer, size_t(n));
    }
    return takeCompleteLines(m_partial);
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
