#include "Tracer.h"

#include <stdio.h>

namespace tvsim {

std::string quoted(const char* text, size_t length) {
    std::string out = "\"";
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c >= 0x20 && c < 0x7f) {
            out += char(c);
        } else {
            char escape[8];
            snprintf(escape, sizeof escape, "\\x%02x", c);
            out += escape;
        }
    }
    return out + "\"";
}

void Tracer::print(const char* operation, const std::string& arguments) const {
    flockfile(stdout);
    printf("trace: %s %s(%s)\n", mService, operation, arguments.c_str());
    fflush(stdout);
    funlockfile(stdout);
}

}  // namespace tvsim
