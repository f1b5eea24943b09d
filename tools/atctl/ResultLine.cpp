/*
 * Takes a line apart in one strict pass from left to right: a fixed prefix, for results a verdict,
 * then two quoted fields with one blank between them and nothing after. The helpers share the
 * position `at` and give up at the first byte that does not fit, so a line cut short is refused as
 * a whole. Both parsers fill a local struct and copy it out at the end, so on false the caller's
 * struct is unchanged.
 */
#include "ResultLine.h"

#include <stdlib.h>

namespace atctl {

namespace {

const char kPrefix[] = "AT_RESULT ";
const char kLostPrefix[] = "AT_LOST ";

bool hexValue(char c, int* value) {
    if (c >= '0' && c <= '9') *value = c - '0';
    else if (c >= 'a' && c <= 'f') *value = c - 'a' + 10;
    else return false;
    return true;
}

// On entry `at` is on the backslash, on success on the last byte of the escape, because the loop
// in quotedField takes the step past it. With \x41 at index 5 it ends at 8 and appends 4 * 16 + 1
// = 65, an 'A'.
bool unescapeOne(const std::string& line, size_t* at, std::string* out) {
    if (*at + 1 >= line.size()) return false;
    const char c = line[++*at];
    switch (c) {
    case 'n': *out += '\n'; return true;
    case 'r': *out += '\r'; return true;
    case 't': *out += '\t'; return true;
    case '\\':
    case '"': *out += c; return true;
    case 'x': {
        int high, low;
        if (*at + 2 >= line.size() || !hexValue(line[*at + 1], &high) || !hexValue(line[*at + 2], &low)) return false;
        *out += char(high * 16 + low);
        *at += 2;
        return true;
    }
    default: return false;
    }
}

// Reads a quoted field starting at `at`; leaves `at` after the closing quote.
bool quotedField(const std::string& line, size_t* at, std::string* out) {
    if (*at >= line.size() || line[*at] != '"') return false;
    for (++*at; *at < line.size(); ++*at) {
        const char c = line[*at];
        if (c == '"') {
            ++*at;
            return true;
        }
        if (c != '\\') {
            *out += c;
        } else if (!unescapeOne(line, at, out)) {
            return false;
        }
    }
    return false;
}

// Two quoted fields separated by one blank, from `at` to the end of the line.
bool twoFields(const std::string& line, size_t at, std::string* first, std::string* second) {
    if (!quotedField(line, &at, first)) return false;
    if (at >= line.size() || line[at] != ' ') return false;
    at++;
    return quotedField(line, &at, second) && at == line.size();
}

}  // namespace

bool parseResultLine(const std::string& line, ResultLine* result) {
    if (line.rfind(kPrefix, 0) != 0) return false;
    // sizeof counts the closing zero, hence the - 1: the prefix is 10 bytes long. In a PASS line
    // the blank is found at 14 and the fields start at 15. The verdict is taken as it stands.
    const size_t verdictEnd = line.find(' ', sizeof kPrefix - 1);
    if (verdictEnd == std::string::npos) return false;
    ResultLine parsed;
    parsed.verdict = line.substr(sizeof kPrefix - 1, verdictEnd - (sizeof kPrefix - 1));
    if (!twoFields(line, verdictEnd + 1, &parsed.echo, &parsed.text)) return false;
    *result = parsed;
    return true;
}

bool parseLostLine(const std::string& line, LostLine* lost) {
    if (line.rfind(kLostPrefix, 0) != 0) return false;
    LostLine parsed;
    if (!twoFields(line, sizeof kLostPrefix - 1, &parsed.echo, &parsed.reason)) return false;
    *lost = parsed;
    return true;
}

}  // namespace atctl
