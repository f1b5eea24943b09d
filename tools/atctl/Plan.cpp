#include "Plan.h"

#include <errno.h>
#include <stdint.h>
#include <stdlib.h>

#include <sstream>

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

bool parseTimeout(const std::string& word, int* seconds) {
    const std::string value = word.substr(sizeof kTimeoutKey - 1);
    if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos || value.size() > 6) {
        return false;
    }
    *seconds = atoi(value.c_str());
    return *seconds > 0;
}

bool parseLine(std::vector<std::string> words, PlanEntry* entry, std::string* error) {
    if (!isCommandNumber(words[0])) {
        entry->name = words[0];
        words.erase(words.begin());
    }
    if (!words.empty() && words.back().rfind(kTimeoutKey, 0) == 0) {
        if (!parseTimeout(words.back(), &entry->timeoutSeconds)) {
            *error = "bad time-out: " + words.back();
            return false;
        }
        words.pop_back();
    }
    return commandFromWords(words, entry, error);
}

}  // namespace

bool isCommandNumber(const std::string& word) {
    const size_t first = (!word.empty() && (word[0] == '-' || word[0] == '+')) ? 1 : 0;
    if (first == word.size() || word.find_first_not_of("0123456789", first) != std::string::npos) return false;
    errno = 0;
    const long long value = strtoll(word.c_str(), nullptr, 10);
    return errno != ERANGE && value >= INT32_MIN && value <= INT32_MAX;
}

bool commandFromWords(const std::vector<std::string>& words, PlanEntry* entry, std::string* error) {
    if (words.size() < kMinWords || words.size() > kMaxWords) {
        *error = "expected TYPE CMD [P0 ... P15]";
        return false;
    }
    std::string command;
    for (const std::string& word : words) {
        if (!isCommandNumber(word)) {
            *error = "not a command number: " + word;
            return false;
        }
        command += (command.empty() ? "" : " ") + word;
    }
    entry->command = command;
    if (entry->name.empty()) entry->name = command;
    return true;
}

bool parsePlan(const std::string& text, Plan* plan, std::string* error) {
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        lineNumber++;
        const std::vector<std::string> words = splitWords(line.substr(0, line.find('#')));
        if (words.empty()) continue;
        PlanEntry entry;
        entry.lineNumber = lineNumber;
        std::string reason;
        if (!parseLine(words, &entry, &reason)) {
            *error = "line " + std::to_string(lineNumber) + ": " + reason;
            return false;
        }
        plan->entries.push_back(entry);
    }
    if (plan->entries.empty()) {
        *error = "the plan holds no command";
        return false;
    }
    return true;
}

}  // namespace atctl
