// Turns a byte stream that arrives in arbitrary chunks into lines.
#ifndef HARNESS_LINEFRAMER_H
#define HARNESS_LINEFRAMER_H

#include <stddef.h>

#include <functional>
#include <string>

namespace harness {

class LineFramer {
public:
    // A longer line is cut to this many bytes and reported as too long.
    static const size_t kMaxLine = 1024;

    using LineHandler = std::function<void(const std::string& line, bool tooLong)>;

    // Calls `onLine` for every line that these bytes complete, in order,
    // without its '\n'. A line without its '\n' yet waits for later bytes.
    void feed(const char* bytes, size_t count, const LineHandler& onLine);

private:
    std::string m_pending;
    bool m_tooLong = false;
};

}  // namespace harness

#endif
