// The note of the last command atctl sent to an agent, kept beside the test
// log (LOG.sent) on the agent's side, so that any later run, from any host,
// can tell whether the agent is still busy with it. The agent writes nothing
// when a command starts, and has no time-out of its own: after a time-out or
// a cancelled run it goes on with the command, and the next command waits
// behind it. One line, rewritten at each send:
//   <sent, seconds since 1970> <its time-out, s> <test log's size when sent> <command>
#ifndef ATCTL_SENTNOTE_H
#define ATCTL_SENTNOTE_H

#include <string>
#include <vector>

namespace atctl {

struct SentNote {
    long long sentEpochSeconds = 0;
    int timeoutSeconds = 0;
    long long logOffset = 0;
    std::string command;
};

std::string notePath(const std::string& logPath);
std::string formatNote(const SentNote& note);
// False for an empty or damaged note: then nothing is known to be running.
bool parseNote(const std::string& line, SentNote* note);

// Whether the agent is still running the noted command, from the test log's
// size now and its lines since the note's offset: not if its result is
// there, nor if the agent started afresh since (its banner, or a shorter log).
bool stillRunning(const SentNote& note, long long logSize, const std::vector<std::string>& logSince);

// A line of the test log that answers the noted command or shows that the
// agent started afresh.
bool endsNote(const SentNote& note, const std::string& logLine);

// "12:03:04", the local time of the send.
std::string clockTime(long long epochSeconds);

}  // namespace atctl

#endif
