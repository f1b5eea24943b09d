#include "Args.h"

#include <cerrno>
#include <cstdlib>

namespace teectl {

std::optional<unsigned> parseNumber(const std::string &text)
{
    if (text.empty() || text[0] == '-')
        return std::nullopt;
    errno = 0;
    char *end = nullptr;
    unsigned long v = std::strtoul(text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || v > 0xFFFFFFFFul)
        return std::nullopt;
    return static_cast<unsigned>(v);
}

std::optional<Args> parseArgs(int argc, char **argv, std::string &error)
{
    Args args;
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; i++) {
        std::string opt = argv[i];
        if (i + 1 >= argc) {
            error = "option " + opt + " needs a value";
            return std::nullopt;
        }
        std::string value = argv[++i];
        if (opt == "-m") {
            args.mmapFile = value;
        } else if (opt == "-d") {
            args.debugLevel = parseNumber(value);
            if (!args.debugLevel) {
                error = "debug level must be a number";
                return std::nullopt;
            }
        } else {
            error = "unknown option " + opt;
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
        if (i + 1 >= argc) {
            error = "option " + word + " needs a value";
            return std::nullopt;
        }
        args.options[word.substr(2)] = argv[++i];
    }
    return args;
}

}  // namespace teectl
