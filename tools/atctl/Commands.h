// The commands the agent knows, as one table: the command types of the
// framework and the direct commands of the agent's suite, each with its name
// as the agent's enumerations spell it, its parameters and what it checks.
// `atctl --list` prints it, plans may name commands from it, and the table in
// docs/agent.md is this table.
#ifndef ATCTL_COMMANDS_H
#define ATCTL_COMMANDS_H

#include <stdio.h>

#include <string>

namespace atctl {

struct CommandType {
    int number;
    const char* name;  // EN_AUTO_TEST_CMD_TYPE_<name>_CMD
};

struct DirectCommand {
    int number;
    const char* name;  // EN_AUTO_TEST_DIRECT_CMD_<name>
    const char* parameters;
    const char* checks;  // what a PASS means; empty for a command the agent does not serve
};

// The type the agent serves, the only one with named commands.
const int kDirectType = 17;

const CommandType* commandTypes(size_t* count);
const DirectCommand* directCommands(size_t* count);

// Looks a word up as a type name ("DIRECT") or a direct command name
// ("GET_INPUT_SOURCE"); false for a word that is no such name.
bool typeNumber(const std::string& name, int* number);
bool directCommandNumber(const std::string& name, int* number);

// Whether the agent serves `command` ("TYPE CMD [P...]" in numbers): a
// direct command of its suite that checks something.
bool isServed(const std::string& command);

// What `atctl --list` prints: one direct command a line.
void printCommandList(FILE* out);

}  // namespace atctl

#endif
