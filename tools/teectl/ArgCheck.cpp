#include "ArgCheck.h"

#include <unistd.h>

#include <sstream>

#include "Hex.h"

namespace teectl {
namespace {

// What one operand or option value must be: s session, n number, t any text, f a readable
// file, x hex bytes, m a memory type.
std::string checkValue(char kind, const std::string &what, const std::string &value)
{
    switch (kind) {
    case 's':
    case 'n':
        return parseNumber(value) ? "" : what + " must be a number: " + value;
    case 'f':
        return access(value.c_str(), R_OK) == 0 ? "" : "cannot read " + value;
    case 'x':
        return parseHex(value) ? "" : what + " takes hex bytes";
    case 'm':
        return parseMemType(value) ? "" : "unknown memory type " + value;
    default:
        return "";
    }
}

const char *operandName(char kind)
{
    switch (kind) {
    case 's':
        return "session";
    case 'n':
        return "command";
    default:
        return "operand";
    }
}

// The kind of option `name` in the command's list ("in:x out:n ..."), or 0 when it has none.
char optionKind(const Command &command, const std::string &name)
{
    std::istringstream specs(command.options);
    std::string spec;
    while (specs >> spec) {
        auto colon = spec.find(':');
        if (spec.compare(0, colon, name) == 0 && colon == name.size())
            return spec[colon + 1];
    }
    return 0;
}

}  // namespace

std::string checkArgs(const Command &command, const Args &args)
{
    const std::string kinds = command.operands;
    if (args.operands.size() != kinds.size())
        return std::string("wrong number of operands for ") + command.name;
    for (const auto &[name, value] : args.options) {
        if (!optionKind(command, name))
            return "unknown option --" + name + " for " + command.name;
    }
    if (args.valueless)
        return optionKind(command, *args.valueless) ? "option --" + *args.valueless + " needs a value"
                                                    : "unknown option --" + *args.valueless + " for " + command.name;
    for (std::size_t i = 0; i < kinds.size(); i++) {
        std::string why = checkValue(kinds[i], operandName(kinds[i]), args.operands[i]);
        if (!why.empty())
            return why;
    }
    for (const auto &[name, value] : args.options) {
        std::string why = checkValue(optionKind(command, name), "--" + name, value);
        if (!why.empty())
            return why;
    }
    return "";
}

}  // namespace teectl
