// The commands that read the results history:
//   atctl history [--results DB] [--tv NAME] [--last N] [--json] [GLOB]
//   atctl report [--results DB] [--tv NAME] [--last N] --html FILE
// Exit status 0, 2 for a usage error, 4 when the database cannot be read or
// the page not written.
#ifndef ATCTL_RESULTS_HISTORYCOMMANDS_H
#define ATCTL_RESULTS_HISTORYCOMMANDS_H

#include <stdio.h>

namespace atctl::results {

// argv[0] is the command's name ("history", "report").
int historyCommand(int argc, const char* const* argv, FILE* out);
int reportCommand(int argc, const char* const* argv, FILE* out);

}  // namespace atctl::results

#endif
