// A file replaced whole: written beside under a temporary name, flushed to
// the disk, then renamed over the old one, so that a reader, a kill -9 or a
// power cut finds the old file or the new one, never a part of either.
#ifndef ATCTL_ATOMICFILE_H
#define ATCTL_ATOMICFILE_H

#include <stdio.h>

#include <functional>
#include <string>

namespace atctl {

// `write` fills the new file and returns false if it could not (errno set).
// False with the reason when the file is not replaced.
bool replaceFile(const std::string& path, const std::function<bool(FILE*)>& write, std::string* error);

}  // namespace atctl

#endif
