/*
 * Sends commands to the test agent over a local or shell transport and turns the lines that come
 * back into a result for each. open must come first, since the other calls use the transport it
 * makes. settle waits out a command that an earlier note shows as still running; run then sends
 * one command and polls until a result, a loss, a cancel or the deadline. Commands that were lost
 * or timed out stay counted in m_owed, so that their late results are not credited to a later run.
 */
#include "AgentLink.h"

#include <sys/time.h>
#include <time.h>

#include <algorithm>

#include "LocalTransport.h"
#include "ResultLine.h"
#include "SentNote.h"
#include "ShellTransport.h"

namespace atctl {

namespace {

const int kProgressPeriodMs = 1000;
// The agent's line at the start of each command: the start, not the test's output.
const char kCommandStartLine[] = "get command ";

// Any verdict other than these two words counts as a failure, unknown ones included.
Outcome outcomeOf(const std::string& verdict) {
    if (verdict == "PASS") return Outcome::Pass;
    if (verdict == "MALFORMED") return Outcome::Malformed;
    return Outcome::Fail;
}

// Wall-clock time, used only to stamp the start; deadlines and durations use monotonicMs, which
// setting the clock must not disturb.
long long epochMs() {
    timeval tv;
    gettimeofday(&tv, nullptr);
    return tv.tv_sec * 1000LL + tv.tv_usec / 1000;
}

bool isTestOutput(const std::string& line) {
    return line.find_first_not_of(" \t\r") != std::string::npos && line.rfind(kCommandStartLine, 0) != 0;
}

}  // namespace

std::unique_ptr<Transport> makeTransport(const AgentPaths& paths, const Reach& reach) {
    if (reach.via.empty()) return std::make_unique<LocalTransport>(paths, reach);
    return std::make_unique<ShellTransport>(paths, reach);
}

bool AgentLink::open(const AgentPaths& paths, std::string* error, const Reach& reach) {
    m_transport = makeTransport(paths, reach);
    return m_transport->open(error);
}

bool AgentLink::settle(FILE* messages, std::string* error) {
    std::string noteLine;
    long long logSize = 0;
    std::vector<std::string> since;
    if (!m_transport->readNote(&noteLine, &logSize, &since, error)) return false;
    SentNote note;
    // No readable note, or a noted command that has ended, means there is nothing to wait for.
    if (!parseNote(noteLine, &note) || !stillRunning(note, logSize, since)) return true;
    const long long endEpoch = note.sentEpochSeconds + note.timeoutSeconds;
    // Sent at second 1000 with a time-out of 60, a command seen at 1045 has 15 s left.
    const long long left = endEpoch - time(nullptr);
    fprintf(messages, "atctl: the agent is still running `%s`, sent %s\n", note.command.c_str(),
            clockTime(note.sentEpochSeconds).c_str());
    if (left > 0) fprintf(messages, "atctl: waiting up to %lld s for it to end\n", left);
    fflush(messages);
    // A command already past its time-out has a negative remainder; clamped to 0, it skips the
    // loop and is reported busy at once.
    const long long deadline = monotonicMs() + std::max(0LL, left) * 1000;
    while (monotonicMs() < deadline) {
        NewLines lines;
        const WaitStatus status = m_transport->wait(int(deadline - monotonicMs()), &lines, error);
        // Lines are checked before the status, so an ending that arrives together with a lost link
        // still counts.
        for (const std::string& line : lines.log) {
            if (endsNote(note, line)) return true;
        }
        if (status == WaitStatus::Lost) return false;
        if (status == WaitStatus::Cancelled) {
            *error = "stopped while the agent was busy";
            return false;
        }
    }
    *error = "the agent is busy: `" + note.command + "` has not ended within its time-out of " +
             std::to_string(note.timeoutSeconds) + " s";
    return false;
}

// A result the agent writes late, once the log takes bytes again, belongs to
// the command it reported lost, not to a later run of the same command.
bool AgentLink::settleOwed(const ResultLine& parsed) {
    // True means the line was used up by a debt. With two owed for one command, the first two
    // results are swallowed and the third is free to count.
    auto owed = m_owed.find(parsed.echo);
    if (owed == m_owed.end()) return false;
    if (--owed->second == 0) m_owed.erase(owed);
    return true;
}

// A link that froze brings no result the agent did write: then the time-out
// is the link's, and the log on the agent's side says so.
std::string AgentLink::resultInLog(const std::string& command) {
    std::string noteLine;
    long long logSize = 0;
    std::vector<std::string> since;
    std::string error;
    // This is only an addition to the time-out message, so a failed read yields no text and its
    // error is dropped.
    if (!m_transport->readNote(&noteLine, &logSize, &since, &error)) return "";
    for (const std::string& line : since) {
        ResultLine parsed;
        if (parseResultLine(line, &parsed) && parsed.echo == command) {
            return ", but the test log holds its result, which did not reach atctl: " + line;
        }
    }
    return "";
}

// Returns true once the command's outcome is decided. Until then it gathers console output in
// result, so repeated calls build on one another.
bool AgentLink::takeLines(const std::string& command, NewLines& lines, CommandResult* result) {
    for (std::string& line : lines.console) {
        LostLine lost;
        if (parseLostLine(line, &lost)) {
            // A loss reported for another command is neither this one's outcome nor its output.
            if (lost.echo != command) continue;
            m_owed[command]++;
            result->outcome = Outcome::Lost;
            result->text = lost.reason;
            return true;
        }
        if (isTestOutput(line)) result->console.push_back(std::move(line));
    }
    for (const std::string& line : lines.log) {
        ResultLine parsed;
        // settleOwed has to run before the echo is compared: results of other commands must pay
        // their debts too, and a line that pays one cannot be this run's result.
        if (!parseResultLine(line, &parsed) || settleOwed(parsed) || parsed.echo != command) continue;
        // An earlier run of the same command has the same echo, so the transport must confirm that
        // the line is newer than the send.
        if (!m_transport->writtenSinceSend(line)) continue;
        result->outcome = outcomeOf(parsed.verdict);
        result->text = parsed.text;
        return true;
    }
    return false;
}

CommandResult AgentLink::run(const std::string& command, int timeoutSeconds, const ProgressHandler& onProgress) {
    const long long startMs = monotonicMs();
    const long long deadlineMs = startMs + timeoutSeconds * 1000LL;
    CommandResult result;
    result.startEpochMs = epochMs();
    // What came before the command is not its own.
    NewLines earlier;
    WaitStatus status = m_transport->wait(0, &earlier, &result.text);
    // Late results found here still reduce m_owed; otherwise the old debt would swallow the result
    // of this run.
    for (const std::string& line : earlier.log) {
        ResultLine parsed;
        if (parseResultLine(line, &parsed)) settleOwed(parsed);
    }
    if (status == WaitStatus::Ready && !m_transport->send(command, timeoutSeconds, deadlineMs, &result.text)) {
        status = WaitStatus::Lost;
    }
    // Number of console lines already passed to onProgress, so each call gets only the new ones.
    size_t shown = 0;
    long long nextProgressMs = startMs + kProgressPeriodMs;
    while (status == WaitStatus::Ready) {
        const long long now = monotonicMs();
        if (now >= nextProgressMs) {
            onProgress(int((now - startMs) / 1000),
                       std::vector<std::string>(result.console.begin() + long(shown), result.console.end()));
            shown = result.console.size();
            // Counted from now rather than from the missed moment, so a long delay leads to one
            // progress call, not a burst.
            nextProgressMs = now + kProgressPeriodMs;
        }
        if (now >= deadlineMs) {
            result.outcome = Outcome::Timeout;
            result.text = "no result after " + std::to_string(timeoutSeconds) + " s" + resultInLog(command);
            // Still in the agent: its result, when it comes, is not a later run's.
            m_owed[command]++;
            break;
        }
        NewLines lines;
        // Sleeps until the nearer of the two moments: 300 ms into a 5 s command, with progress due
        // at 1000 ms, it waits at most 700 ms.
        status = m_transport->wait(int(std::min(deadlineMs, nextProgressMs) - now), &lines, &result.text);
        // A result written just before the agent went still counts.
        if (takeLines(command, lines, &result)) break;
    }
    // An outcome set from the last lines stands even if the link was lost with them.
    if (status == WaitStatus::Lost && result.outcome == Outcome::NotRun) result.outcome = Outcome::AgentGone;
    if (status == WaitStatus::Cancelled && result.outcome == Outcome::NotRun) result.text = "cancelled";
    result.seconds = double(monotonicMs() - startMs) / 1000.0;
    return result;
}

}  // namespace atctl
