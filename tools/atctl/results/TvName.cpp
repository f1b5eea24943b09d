#include "TvName.h"

#include <sstream>

namespace atctl::results {

std::string tvName(const std::string& given, const std::string& via) {
    if (!given.empty()) return given;
    std::istringstream words(via);
    std::string last;
    for (std::string word; words >> word;) last = word;
    const size_t at = last.rfind('@');
    if (at != std::string::npos) last = last.substr(at + 1);
    return last.empty() ? "local" : last;
}

}  // namespace atctl::results
