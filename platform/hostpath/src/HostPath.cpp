#include <hostpath/HostPath.h>

#include <stdlib.h>

namespace koral {

std::string hostPath(const char* fixedPath) {
    const char* root = getenv(kHostRootVariable);
    if (root == nullptr || root[0] == '\0') return fixedPath;
    std::string path(root);
    // "/tmp/r/" and "/tmp/r" name the same root, and "/" is no root at all.
    while (!path.empty() && path.back() == '/') path.pop_back();
    if (fixedPath[0] != '/') path += '/';
    return path + fixedPath;
}

}  // namespace koral
