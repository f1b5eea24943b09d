// The command line: global options, the command word and its operands and options.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace teectl {

struct Args {
    std::optional<std::string> mmapFile;   // -m FILE
    std::optional<unsigned> debugLevel;    // -d LEVEL
    std::string command;
    std::vector<std::string> operands;
    std::map<std::string, std::string> options;   // --name VALUE after the command
    std::optional<std::string> valueless;         // a last --name with no value after it
};

// Empty on a malformed line; `error` then says why.
std::optional<Args> parseArgs(int argc, char **argv, std::string &error);

// A decimal or 0x-prefixed number that fits 32 bits.
std::optional<unsigned> parseNumber(const std::string &text);
// A memory type by name (none phys phys-out temp temp-out) or by number.
std::optional<uint8_t> parseMemType(const std::string &text);

}  // namespace teectl
