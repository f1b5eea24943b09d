// Follows a file that another process appends to, line by line.
#ifndef ATCTL_FILETAIL_H
#define ATCTL_FILETAIL_H

#include <string>
#include <vector>

namespace atctl {

// Removes the complete lines from the start of `buffer` and returns them
// without their '\n'; a partial last line stays.
std::vector<std::string> takeCompleteLines(std::string& buffer);

class FileTail {
public:
    FileTail() = default;
    ~FileTail();
    FileTail(const FileTail&) = delete;
    FileTail& operator=(const FileTail&) = delete;

    // Opens `path` and starts at its current end.
    bool open(const std::string& path, std::string* error);
    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    // The file's size now, -1 if it cannot be told.
    long long size() const;
    // Skips what has been written so far.
    void skipToEnd();
    // The complete lines written since the last call, without their '\n'.
    std::vector<std::string> newLines();

private:
    int m_fd = -1;
    std::string m_partial;
};

}  // namespace atctl

#endif
