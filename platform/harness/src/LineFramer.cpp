#include "LineFramer.h"

#include <string.h>

namespace harness {

void LineFramer::feed(const char* bytes, size_t count, const LineHandler& onLine) {
    while (count > 0) {
        const char* end = static_cast<const char*>(memchr(bytes, '\n', count));
        const size_t take = end == nullptr ? count : size_t(end - bytes);
        const size_t room = kMaxLine - m_pending.size();
        m_pending.append(bytes, take < room ? take : room);
        if (take > room) m_tooLong = true;
        if (end == nullptr) return;
        // The handler may run a long test: hand it a line this object no longer needs.
        std::string line;
        line.swap(m_pending);
        const bool tooLong = m_tooLong;
        m_tooLong = false;
        onLine(line, tooLong);
        bytes += take + 1;
        count -= take + 1;
    }
}

}  // namespace harness
