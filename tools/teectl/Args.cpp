/*
 * Turns the command line into Args and holds the number and memory type parsers that the argument
 * check and the commands share. parseArgs only splits the words; whether operands and options suit
 * the command is left to checkArgs.
 */
#include "Args.h"

#include <cerrno>
#include <cstdlib>

#include "secbridge.h"

namespace teectl {

std::optional<unsigned> parseNumber(const std::string &text)
{
    // strtoul would take a minus sign and wrap the value, and would read an empty text as 0, so
    // both are refused first.
    if (text.empty() || text[0] == '-')
        return std::nullopt;
    errno = 0;
    char *end = nullptr;
    // Base 0 lets the prefix pick the radix: 0x10 gives 16. errno is cleared before because
    // strtoul sets it on overflow but never resets it.
    unsigned long v = std::strtoul(text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || v > 0xFFFFFFFFul)
        return std::nullopt;
    return static_cast<unsigned>(v);
}

std::optional<uint8_t> parseMemType(const std::string &text)
{
    static const struct {
        const char *name;
        uint8_t type;
    } kTypes[] = {{"none", E_TEEC_MEM_NONE}, {"phys", E_TEEC_MEM_INPUT}, {"phys-out", E_TEEC_MEM_OUTPUT},
                  {"temp", E_TEEC_TEMP_MEM_INPUT}, {"temp-out", E_TEEC_TEMP_MEM_OUTPUT}};
    for (const auto &t : kTypes) {
        if (text == t.name)
            return t.type;
    }
    // Not a known name, so try a number; it must fit one byte, and 256 is refused.
    auto v = parseNumber(text);
    if (!v || *v > 0xFF)
        return std::nullopt;
    return static_cast<uint8_t>(*v);
}

std::optional<Args> parseArgs(int argc, char **argv, std::string &error)
{
    Args args;
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; i++) {
        std::string opt = argv[i];
        if (opt != "-m" && opt != "-d") {
            error = "unknown option " + opt;
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            error = "option " + opt + " needs a value";
            return std::nullopt;
        }
        std::string value = argv[++i];
        if (opt == "-m") {
            args.mmapFile = value;
            continue;
        }
        args.debugLevel = parseNumber(value);
        if (!args.debugLevel) {
            error = "debug level must be a number";
            return std::nullopt;
        }
    }
    if (i >= argc) {
        error = "no command given";
        return std::nullopt;
    }
    args.command = argv[i++];
    for (; i < argc; i++) {
        std::string word = argv[i];
        if (word.rfind("--", 0) != 0) {
            args.operands.push_back(word);
            continue;
        }
        // Not an error yet: checkArgs knows the command's options and can tell an unknown name
        // from a missing value.
        if (i + 1 >= argc) {
            args.valueless = word.substr(2);
            break;
        }
        args.options[word.substr(2)] = argv[++i];
    }
    return args;
}

}  // namespace teectl
