/*
 * Turns plan text or a single command into entries whose command is all numbers. loadPlan reads
 * the file and names the plan, parsePlan walks its lines, parseLine takes off the optional name
 * and time-out, and commandFromWords turns each word left into a number through resolveWord.
 * commandFromWords can also be called by itself, for a command without a plan.
 */
#include "Plan.h"

#include <errno.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <sstream>

#include "Commands.h"
#include "Numbers.h"

namespace atctl {

namespace {

const size_t kMinWords = 2;   // TYPE CMD
const size_t kMaxWords = 18;  // and sixteen parameters
const char kTimeoutKey[] = "timeout=";

std::vector<std::string> splitWords(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// words must not be empty. "atv 17 4 9 timeout=120" gives the name atv, 120 seconds and the
// command "17 4 9". A first word that is a number or a type name is not taken as a name.
bool parseLine(std::vector<std::string> words, PlanEntry* entry, std::string* error) {
    if (!startsCommand(words[0])) {
        entry->name = words[0];
        words.erase(words.begin());
    }
    if (!words.empty() && words.back().rfind(kTimeoutKey, 0) == 0) {
        // sizeof counts the closing NUL, hence the 1: the key's 8 characters are skipped and "120"
        // is left.
        if (!parseSeconds(words.back().substr(sizeof kTimeoutKey - 1), 1, &entry->timeoutSeconds)) {
            *error = "bad time-out: " + words.back();
            return false;
        }
        words.pop_back();
    }
    return commandFromWords(words, entry, error);
}

// The number a word stands for: itself, or a name of the command table.
bool resolveWord(const std::string& word, size_t position, int type, std::string* number, std::string* error) {
    int value = 0;
    // A number is kept as typed, sign and leading zeros included.
    if (isCommandNumber(word)) {
        *number = word;
        return true;
    }
    if (position == 0 && typeNumber(word, &value)) {
        *number = std::to_string(value);
        return true;
    }
    // Command names are looked up for the direct type alone, which is why the first word must be
    // resolved before the second.
    if (position == 1 && type == kDirectType && directCommandNumber(word, &value)) {
        *number = std::to_string(value);
        return true;
    }
    if (position == 1 && type == kDirectType) {
        *error = "not a command number or name: " + word + " (atctl --list shows the names)";
    } else if (position == 0) {
        *error = "not a command type number or name: " + word;
    } else {
        *error = "not a command number: " + word;
    }
    return false;
}

// Cuts at the first dot: "plans/tv.smoke.txt" gives "tv". Without a slash npos + 1 wraps to 0 and
// the whole path is used.
std::string planName(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    return name.substr(0, name.find('.'));
}

}  // namespace

bool isCommandNumber(const std::string& word) {
    const size_t first = (!word.empty() && (word[0] == '-' || word[0] == '+')) ? 1 : 0;
    if (first == word.size() || word.find_first_not_of("0123456789", first) != std::string::npos) return false;
    errno = 0;
    const long long value = strtoll(word.c_str(), nullptr, 10);
    // strtoll reports a 64-bit overflow through errno, and the range test catches the rest:
    // 2147483647 passes, 2147483648 does not.
    return errno == 0 && value >= INT32_MIN && value <= INT32_MAX;
}

bool startsCommand(const std::string& word) {
    int type = 0;
    return isCommandNumber(word) || typeNumber(word, &type);
}

bool commandFromWords(const std::vector<std::string>& words, PlanEntry* entry, std::string* error) {
    if (words.size() < kMinWords || words.size() > kMaxWords) {
        *error = "expected TYPE CMD [P0 ... P15]";
        return false;
    }
    std::string command;
    int type = 0;
    for (size_t i = 0; i < words.size(); i++) {
        std::string number;
        if (!resolveWord(words[i], i, type, &number, error)) return false;
        if (i == 0) type = atoi(number.c_str());
        command += (command.empty() ? "" : " ") + number;
    }
    entry->command = command;
    // An unnamed test gets its numeric command as its name, so two unnamed lines with the same
    // command clash in parsePlan.
    if (entry->name.empty()) entry->name = command;
    return true;
}

// plan->name must be set before, as each entry copies it. On an error the entries read so far stay
// in plan.
bool parsePlan(const std::string& text, const std::string& source, Plan* plan, std::string* error) {
    std::istringstream in(text);
    std::map<std::string, int> lineOfName;
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        lineNumber++;
        const std::vector<std::string> words = splitWords(line.substr(0, line.find('#')));
        if (words.empty()) continue;
        PlanEntry entry;
        entry.lineNumber = lineNumber;
        entry.plan = plan->name;
        std::string reason;
        if (!parseLine(words, &entry, &reason)) {
            *error = source + ":" + std::to_string(lineNumber) + ": " + reason;
            return false;
        }
        // emplace leaves an existing entry alone, so earlier points at the line of the first use.
        const auto earlier = lineOfName.emplace(entry.name, lineNumber);
        if (!earlier.second) {
            *error = source + ":" + std::to_string(lineNumber) + ": a second test named " + entry.name +
                     " (the first is on line " + std::to_string(earlier.first->second) + "); reports would merge them";
            return false;
        }
        plan->entries.push_back(entry);
    }
    if (plan->entries.empty()) {
        *error = source + ": the plan holds no command";
        return false;
    }
    return true;
}

bool loadPlan(const std::string& path, Plan* plan, std::string* error) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        *error = "cannot read the plan " + path + ": " + strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        *error = path + " is a folder, not a plan";
        return false;
    }
    std::ifstream in(path);
    std::stringstream text;
    if (!in || !(text << in.rdbuf())) {
        *error = "cannot read the plan " + path;
        return false;
    }
    plan->name = planName(path);
    plan->path = path;
    return parsePlan(text.str(), path, plan, error);
}

}  // namespace atctl
