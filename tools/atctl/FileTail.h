// Follows a file that another process appends to, line by line, as
// `tail -F` does: a file rotated away (moved, a new one in its place) is
// read to its end and the new one from its start; a truncated one from its
// new start.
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
    // Whether the path was found to name a new file since the last call (a
    // watch on the old one no longer sees its changes).
    bool takeReopened();

private:
    // Moves to the file now at the path, or to the start of a truncated one;
    // false if neither happened.
    bool follow();

    std::string m_path;
    bool m_reopened = false;
    int m_fd = -1;
    std::string m_partial;
};

}  // namespace atctl

#endif
