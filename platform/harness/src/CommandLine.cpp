/*
 * Turns one line of text into an AT_CMD. The line is split at blanks, the number of words is
 * checked, and the words are converted in order: type, command, then parameters. The first word
 * that fails ends the parse with a reason in the error text.
 */
#include "CommandLine.h"

#include <errno.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

namespace harness {

namespace {

const char kBlanks[] = " \t\r";

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    size_t at = line.find_first_not_of(kBlanks);
    while (at != std::string::npos) {
        const size_t end = line.find_first_of(kBlanks, at);
        words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? end : line.find_first_not_of(kBlanks, end);
    }
    return words;
}

// Decimal only, with an optional sign; no blanks, no hex, no trailing bytes.
bool isDecimal(const std::string& word) {
    // Reading word[0] relies on splitWords, which never yields an empty word.
    const size_t first = (word[0] == '-' || word[0] == '+') ? 1 : 0;
    if (first == word.size()) return false;
    for (size_t i = first; i < word.size(); i++) {
        if (word[i] < '0' || word[i] > '9') return false;
    }
    return true;
}

bool toInt(const std::string& word, int* value, std::string* error) {
    // Checked first because strtoll alone would accept a leading part and read "1.5" as 1.
    if (!isDecimal(word)) {
        *error = "not a number: " + word;
        return false;
    }
    // strtoll leaves errno alone on success, so an old ERANGE must be cleared. 2147483648 parses
    // and fails the range comparison; a 23-digit number fails through ERANGE.
    errno = 0;
    const long long parsed = strtoll(word.c_str(), nullptr, 10);
    if (errno == ERANGE || parsed < INT32_MIN || parsed > INT32_MAX) {
        *error = "number out of range: " + word;
        return false;
    }
    *value = int(parsed);
    return true;
}

}  // namespace

std::string trimBlanks(const std::string& line) {
    const size_t first = line.find_first_not_of(kBlanks);
    if (first == std::string::npos) return std::string();
    return line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
}

bool parseCommandLine(const std::string& line, AT_CMD* cmd, std::string* error) {
    const std::vector<std::string> words = splitWords(line);
    if (words.size() < 2) {
        *error = "expected TYPE CMD [P0 ... P15]";
        return false;
    }
    // This limit also keeps the index i - 2 below inside pnCmdPara.
    if (words.size() > 2 + size_t(AT_CMD::kMaxParams)) {
        *error = "too many parameters: " + std::to_string(words.size() - 2) + " (at most " +
                 std::to_string(AT_CMD::kMaxParams) + ")";
        return false;
    }
    // Parameters not given stay 0. After a failed conversion the command may be partly filled.
    memset(cmd, 0, sizeof *cmd);
    int* const fields[2] = {&cmd->iCmdType, &cmd->iCmd};
    for (size_t i = 0; i < words.size(); i++) {
        int* const target = i < 2 ? fields[i] : &cmd->pnCmdPara[i - 2];
        if (!toInt(words[i], target, error)) return false;
    }
    return true;
}

}  // namespace harness
