/*
 * Chooses the place of the results history in a fixed order, the given target first and then a
 * path built from the environment; it only puts the text together and creates no folder.
 */
#include "ResultsTarget.h"

#include <stdlib.h>

namespace atctl::results {

namespace {

const char kFile[] = "/koral/results.sqlite";

// An environment folder as the XDG rules read it: set, and absolute.
std::string folderFrom(const char* name) {
    const char* value = getenv(name);
    // An unset, empty or relative value comes back as an empty string, so the caller moves on to
    // its next choice.
    return value != nullptr && value[0] == '/' ? value : "";
}

}  // namespace

bool resultsTarget(const std::string& given, std::string* target, std::string* error) {
    if (!given.empty()) {
        *target = given;
        return true;
    }
    const std::string state = folderFrom("XDG_STATE_HOME");
    if (!state.empty()) {
        *target = state + kFile;
        return true;
    }
    const std::string home = folderFrom("HOME");
    if (home.empty()) {
        *error = "no results file: neither XDG_STATE_HOME nor HOME is set; give --results or --no-results";
        return false;
    }
    *target = home + "/.local/state" + kFile;
    return true;
}

}  // namespace atctl::results
