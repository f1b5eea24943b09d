// A file that is only appended to, at a path that may be rotated under it.
//
// Written with write(2) and O_APPEND, so every call knows how many bytes
// landed; a stdio buffer would hide a partial write. Before each write the
// path is checked against the open file, as loggers that survive rotation
// do: when the path names another file, or none, it is opened again.
#ifndef HARNESS_LOGFILE_H
#define HARNESS_LOGFILE_H

#include <stddef.h>
#include <sys/types.h>

#include <string>

namespace harness {

class LogFile {
public:
    explicit LogFile(std::string path);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    const std::string& path() const { return m_path; }

    // Makes the open file the one the path names now (creating it if it is
    // gone). 0, or the errno of the failure.
    int prepare();
    // Appends bytes until all have landed or a write fails; *landed counts
    // those that did. 0, or the errno of the failure.
    int append(const char* data, size_t size, size_t* landed);
    // The file's last byte is not a line end.
    bool endsMidLine() const;
    // Nothing has been written to the file, by anyone, since the last
    // append, and it is still the same file: what that append left
    // unfinished can be continued.
    bool unchangedSinceAppend() const;

private:
    void closeFile();

    const std::string m_path;
    int m_fd = -1;
    dev_t m_dev = 0;
    ino_t m_ino = 0;
    off_t m_appendEnd = -1;  // where the last append ended, -1 before one
};

}  // namespace harness

#endif
