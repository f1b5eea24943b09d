/*
 * Formats, parses and judges the one-line note of a sent command. The command stands last because
 * it may hold blanks, and the writer script in ShellTransport.cpp writes the same order of fields,
 * so the two must change together. A command counts as running until the log proves otherwise.
 */
#include "SentNote.h"

#include <time.h>

#include <sstream>

#include "ResultLine.h"

namespace atctl {

namespace {

// The framework's start banner holds this line; nothing else in the log does.
const char kBannerLine[] = "KRSTART";

}  // namespace

std::string notePath(const std::string& logPath) { return logPath + ".sent"; }

std::string formatNote(const SentNote& note) {
    return std::to_string(note.sentEpochSeconds) + " " + std::to_string(note.timeoutSeconds) + " " +
           std::to_string(note.logOffset) + " " + note.command + "\n";
}

bool parseNote(const std::string& line, SentNote* note) {
    std::istringstream in(line);
    SentNote parsed;
    if (!(in >> parsed.sentEpochSeconds >> parsed.timeoutSeconds >> parsed.logOffset)) return false;
    // Skips the blank after the numbers, then takes the rest of the line with its inner blanks.
    std::getline(in >> std::ws, parsed.command);
    if (parsed.command.empty() || parsed.logOffset < 0) return false;
    *note = parsed;
    return true;
}

bool endsNote(const SentNote& note, const std::string& logLine) {
    if (logLine == kBannerLine) return true;
    ResultLine result;
    return parseResultLine(logLine, &result) && result.echo == note.command;
}

bool stillRunning(const SentNote& note, long long logSize, const std::vector<std::string>& logSince) {
    // The log has shrunk, say from 5000 bytes to 1200, so the noted offset no longer points into
    // the same log.
    if (logSize < note.logOffset) return false;
    for (const std::string& line : logSince) {
        if (endsNote(note, line)) return false;
    }
    return true;
}

std::string clockTime(long long epochSeconds) {
    const time_t t = time_t(epochSeconds);
    tm local;
    char text[16];
    // "12:03:04" and its closing zero need 9 of the 16 bytes.
    if (localtime_r(&t, &local) == nullptr || strftime(text, sizeof text, "%H:%M:%S", &local) == 0) return "?";
    return text;
}

}  // namespace atctl
