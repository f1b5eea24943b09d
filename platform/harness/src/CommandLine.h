// Decoding of one command line, "TYPE CMD [P0 ... P15]" in decimal.
#ifndef HARNESS_COMMANDLINE_H
#define HARNESS_COMMANDLINE_H

#include <string>

#include <harness/AT_Cmd.h>

namespace harness {

// The line without the blanks (spaces, tabs, carriage returns) around it.
std::string trimBlanks(const std::string& line);

// Fills `cmd` (unused parameters 0) and returns true, or returns false with
// the reason in `error`.
bool parseCommandLine(const std::string& line, AT_CMD* cmd, std::string* error);

}  // namespace harness

#endif
