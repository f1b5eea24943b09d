// A file that is only appended to.
//
// Written with write(2) and O_APPEND, so every call knows how many bytes
// landed; a stdio buffer would hide a partial write.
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

    // Opens the file (creating it) unless it is open. 0, or the errno of the
    // failure.
    int prepare();
    // Appends bytes until all have landed or a write fails; *landed counts
    // those that did. 0, or the errno of the failure.
    int append(const char* data, size_t size, size_t* landed);
    // The file's last byte is not a line end.
    bool endsMidLine() const;
    // Nothing has been written to the file, by anyone, since the last
    // append: what that append left unfinished can be continued.
    bool unchangedSinceAppend() const;

private:
    void closeFile();

    const std::string m_path;
    int m_fd = -1;
    off_t m_appendEnd = -1;  // where the last append ended, -1 before one
};

}  // namespace harness

#endif
