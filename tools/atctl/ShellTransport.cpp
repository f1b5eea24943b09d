#include "ShellTransport.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

#include "Cancel.h"
#include "DriverLock.h"
#include "FileTail.h"
#include "Report.h"
#include "SentNote.h"

namespace atctl {

namespace {

// Time for a shell command to reach the TV (an ssh handshake) and answer.
const int kConnectSeconds = 15;
const char kErrorMark = '!';
// How long a link command may take to end: by itself once its input ends,
// after SIGTERM before it is killed, and once its output ended.
const int kInputEndMs = 500;
const int kGraceMs = 1000;
const int kEndWaitMs = 2000;
const int kReapPollMs = 10;
// How often a wait for output looks whether the command ended meanwhile.
const long long kEndCheckMs = 100;
const size_t kGarbageShown = 80;
const char kDrivenMark = '#';

// -n 0 leaves out what the files already hold, -v prints a header even when the log is the only
// file, which startReader waits for, and -F keeps following a file that is replaced under the same
// name.
std::string readerScript(const AgentPaths& paths) {
    std::string files = paths.console.empty() ? "" : shellQuote(paths.console) + " ";
    files += shellQuote(paths.log);
    // The console comes first: GNU tail reads in the order of the changes,
    // busybox tail in the order of its arguments; both then keep a test's
    // console lines before its result line.
    return "for f in " + files + "; do [ -r \"$f\" ] || { echo \"!no file $f on the TV\"; exit 1; }; done; " +
           "exec tail -n 0 -v -F " + files;
}

// The writer holds the driver's lock while it lives: taken as the local
// one is (written whole, then linked into place; a dead holder's taken
// over), removed when its input ends or it is stopped.
std::string lockScript(const AgentPaths& paths) {
    Driver me = thisDriver();
    return "k=" + shellQuote(lockPath(paths.log)) + "; d=" +
           shellQuote(std::to_string(me.atctlPid) + " " + me.host + " " + std::to_string(me.startEpochSeconds)) +
           "\n"
           "take() { printf '%s %s\\n' $$ \"$d\" >\"$k.$$\" 2>/dev/null && ln \"$k.$$\" \"$k\" 2>/dev/null; r=$?;"
           " rm -f \"$k.$$\"; return $r; }\n"
           "held() { read -r h o <\"$k\" 2>/dev/null && [ -n \"$h\" ] && kill -0 \"$h\" 2>/dev/null; }\n"
           "if ! take; then\n"
           "  if held; then echo \"#$h $o\"; exit 1; fi\n"
           "  rm -f \"$k\"\n"
           "  if ! take; then\n"
           "    if held; then echo \"#$h $o\"; exit 1; fi\n"
           "    echo \"?cannot take the driver's lock at $k: a second atctl will not be refused\"\n"
           "  fi\n"
           "fi\n"
           "trap 'read -r h o <\"$k\" 2>/dev/null; [ \"$h\" = $$ ] && rm -f \"$k\"' EXIT\n"
           "trap 'exit 1' HUP INT TERM PIPE\n";
}

std::string writerScript(const AgentPaths& paths, bool oneDriver) {
    return "p=" + shellQuote(paths.pipe) + "; l=" + shellQuote(paths.log) + "; j=" + shellQuote(notePath(paths.log)) +
           "\n"
           "[ -p \"$p\" ] || { echo \"!no command pipe at $p; is atagent running?\"; exit 1; }\n"
           "[ -r \"$l\" ] || { echo \"!no test log at $l\"; exit 1; }\n" +
           (oneDriver ? lockScript(paths) : "") +
           ": >>\"$j\" 2>/dev/null || echo \"?cannot keep the note of sent commands at $j\"\n"
           "exec 3>\"$p\" || { echo \"!cannot open $p\"; exit 1; }\n"
           "echo ready\n"
           "while IFS=' ' read -r e t c; do\n"
           "  printf '%s %s %s %s\\n' \"$e\" \"$t\" \"$(wc -c <\"$l\")\" \"$c\" >\"$j\" 2>/dev/null\n"
           "  printf '%s\\n' \"$c\" >&3 || exit 1\n"
           "done\n";
}

// Prints the note, which may be an empty line, then the log's size, then the log from the noted
// offset on. `set -- $n` makes the offset $3; if it is not a number the script ends there with
// status 0. tail counts bytes from 1, so offset 100 starts at +101.
std::string noteScript(const AgentPaths& paths) {
    return "l=" + shellQuote(paths.log) + "; j=" + shellQuote(notePath(paths.log)) +
           "\n"
           "[ -r \"$l\" ] || { echo \"!no test log at $l\"; exit 1; }\n"
           "n=$(head -n 1 \"$j\" 2>/dev/null)\n"
           "echo \"$n\"\n"
           "wc -c <\"$l\"\n"
           "set -- $n\n"
           "case \"$3\" in ''|*[!0-9]*) exit 0;; esac\n"
           "tail -c +$(($3 + 1)) \"$l\"\n";
}

// The TV's bytes as atctl shows them: whatever they hold, never a raw
// control byte on the user's terminal.
std::string shown(const std::string& bytes) {
    std::string text = printableBytes(bytes);
    for (size_t at; (at = text.find_first_of("\r\n\t")) != std::string::npos;) {
        text.replace(at, 1, text[at] == '\r' ? "\\r" : text[at] == '\n' ? "\\n" : "\\t");
    }
    return text;
}

bool remoteError(const std::vector<std::string>& lines, std::string* error) {
    for (const std::string& line : lines) {
        if (!line.empty() && line[0] == kErrorMark) {
            *error = shown(line.substr(1));
            return true;
        }
    }
    return false;
}

// What came on the link that is none of atctl's own lines, the first of it, for the diagnosis.
void noteGarbage(const std::string& line, std::string* garbage) {
    if (garbage->size() < kGarbageShown) *garbage += (garbage->empty() ? "" : "\n") + line;
}

std::string garbageText(const std::string& via, const std::string& garbage) {
    return "the link through `" + via + "` printed what is not atctl's: \"" + shown(garbage.substr(0, kGarbageShown)) +
           "\"";
}

}  // namespace

// A single quote inside the text closes the quoting, adds an escaped quote and opens it again:
// it's becomes 'it'\''s'. Paths are quoted once within a script, and start() then quotes the whole
// script again for the local shell.
std::string shellQuote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

RemoteCommand::~RemoteCommand() {
    const bool hadInput = m_input >= 0;
    // The end of its input ends the writer, which then removes its lock.
    if (m_input >= 0) close(m_input);
    if (m_output >= 0) close(m_output);
    if (m_pid <= 0) return;
    if (!(hadInput && reaped(kInputEndMs))) {
        kill(-m_pid, SIGTERM);
        if (!reaped(kGraceMs)) {
            kill(-m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    // What it left running in its group, such as a child that holds the output open.
    kill(-m_pid, SIGKILL);
}

bool RemoteCommand::reaped(int waitMs) {
    const long long deadline = monotonicMs() + waitMs;
    for (;;) {
        if (m_reaped || waitpid(m_pid, &m_status, WNOHANG) == m_pid) {
            m_reaped = true;
            return true;
        }
        if (monotonicMs() >= deadline) return false;
        usleep(kReapPollMs * 1000);
    }
}

bool RemoteCommand::start(const std::string& via, const std::string& script, bool withInput, std::string* error) {
    int out[2];
    int in[2] = {-1, -1};
    if (pipe2(out, O_CLOEXEC) != 0 || (withInput && pipe2(in, O_CLOEXEC) != 0)) {
        *error = std::string("cannot make a pipe: ") + strerror(errno);
        return false;
    }
    // exec: the process atctl ends at the end is the link itself, not a shell above it.
    const std::string commandLine = "exec " + via + " " + shellQuote(script);
    m_pid = fork();
    if (m_pid == 0) {
        // A group of its own, so that its children are ended with it.
        setpgid(0, 0);
        dup2(out[1], STDOUT_FILENO);
        if (withInput) dup2(in[0], STDIN_FILENO);
        execl("/bin/sh", "sh", "-c", commandLine.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    if (withInput) close(in[0]);
    m_output = out[0];
    m_input = in[1];
    if (m_pid < 0) {
        *error = std::string("cannot start a shell: ") + strerror(errno);
        return false;
    }
    fcntl(m_output, F_SETFL, O_NONBLOCK);
    return true;
}

bool RemoteCommand::readAvailable(std::string* into) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(m_output, buffer, sizeof buffer);
        if (n > 0) {
            into->append(buffer, size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // True means drained for now but still open; an end of file or any other error gives
        // false.
        return n < 0 && errno == EAGAIN;
    }
}

bool RemoteCommand::waitLine(long long deadlineMs, std::vector<std::string>* lines) {
    for (;;) {
        const bool open = readAvailable(&m_buffer);
        for (std::string& line : takeCompleteLines(m_buffer)) lines->push_back(std::move(line));
        if (!open) return false;
        if (!lines->empty()) return true;
        // Ended, with only a child of it holding the output open, is ended.
        if (reaped(0)) return false;
        const long long left = deadlineMs - monotonicMs();
        if (left <= 0 || cancelSignal() != 0) return true;
        pollfd fds[2] = {{m_output, POLLIN, 0}, {cancelFd(), POLLIN, 0}};
        poll(fds, 2, int(std::min(left, kEndCheckMs)));
    }
}

std::string RemoteCommand::endDescription() {
    if (!reaped(kEndWaitMs)) return "its output ended";
    if (WIFEXITED(m_status)) return "exit status " + std::to_string(WEXITSTATUS(m_status));
    return std::string("signal ") + strsignal(WTERMSIG(m_status));
}

bool ShellTransport::startReader(std::string* error) {
    if (!m_reader.start(m_reach.via, readerScript(m_paths), false, error)) return false;
    // tail names each file as it starts following it; the log comes last.
    const std::string logHeader = "==> " + m_paths.log + " <==";
    const std::string consoleHeader = "==> " + m_paths.console + " <==";
    const long long deadline = monotonicMs() + kConnectSeconds * 1000LL;
    std::string garbage;
    for (;;) {
        std::vector<std::string> lines;
        const bool open = m_reader.waitLine(deadline, &lines);
        if (remoteError(lines, error)) return false;
        for (const std::string& line : lines) {
            if (line == logHeader) {
                m_inLog = true;
                return true;
            }
            if (line != consoleHeader && !line.empty()) noteGarbage(line, &garbage);
        }
        if (!open) {
            *error = garbage.empty()
                             ? "cannot follow the test log through `" + m_reach.via + "`: " + m_reader.endDescription()
                             : garbageText(m_reach.via, garbage);
            return false;
        }
        if (monotonicMs() >= deadline || cancelSignal() != 0) {
            *error = garbage.empty() ? "the link through `" + m_reach.via + "` said nothing within " +
                                               std::to_string(kConnectSeconds) + " s"
                                     : garbageText(m_reach.via, garbage);
            return false;
        }
    }
}

bool ShellTransport::startWriter(std::string* error) {
    if (!m_writer.start(m_reach.via, writerScript(m_paths, m_reach.oneDriver), true, error)) return false;
    // The remote open of the pipe waits for a reader: the agent.
    const int seconds = kConnectSeconds + m_reach.waitSeconds;
    const long long deadline = monotonicMs() + seconds * 1000LL;
    std::string garbage;
    for (;;) {
        std::vector<std::string> lines;
        const bool open = m_writer.waitLine(deadline, &lines);
        if (remoteError(lines, error)) return false;
        for (const std::string& line : lines) {
            if (line == "ready") return true;
            Driver holder;
            if (!line.empty() && line[0] == kDrivenMark && parseDriver(line.substr(1), &holder)) {
                *error = drivenText(holder);
                m_drivenByAnother = true;
                return false;
            }
            if (!line.empty() && line[0] == '?') {
                fprintf(stderr, "atctl: %s\n", shown(line.substr(1)).c_str());
            } else if (!line.empty()) {
                noteGarbage(line, &garbage);
            }
        }
        if (!open) {
            *error = garbage.empty()
                             ? "cannot write the pipe through `" + m_reach.via + "`: " + m_writer.endDescription()
                             : garbageText(m_reach.via, garbage);
            return false;
        }
        if (monotonicMs() >= deadline || cancelSignal() != 0) {
            *error = garbage.empty()
                             ? "no agent read " + m_paths.pipe + " on the TV within " + std::to_string(seconds) + " s"
                             : garbageText(m_reach.via, garbage);
            return false;
        }
    }
}

// The reader comes first, so the log is already being followed before a command can be sent and an
// early result is not missed.
bool ShellTransport::open(std::string* error) { return startReader(error) && startWriter(error); }

bool ShellTransport::readNote(std::string* note, long long* logSize, std::vector<std::string>* logSince,
                              std::string* error) {
    RemoteCommand reading;
    if (!reading.start(m_reach.via, noteScript(m_paths), false, error)) return false;
    const long long deadline = monotonicMs() + kConnectSeconds * 1000LL;
    std::vector<std::string> lines;
    // Runs until the script's output ends, as only then is the log's part complete.
    while (reading.waitLine(deadline, &lines)) {
        if (monotonicMs() >= deadline || cancelSignal() != 0) {
            *error = "no answer through `" + m_reach.via + "` within " + std::to_string(kConnectSeconds) + " s";
            return false;
        }
    }
    const std::string end = reading.endDescription();
    if (remoteError(lines, error)) return false;
    // Even without a note there are two lines, an empty one and the size, so fewer mean a broken
    // answer.
    if (end != "exit status 0" || lines.size() < 2) {
        *error = "cannot read the test log through `" + m_reach.via + "`: " + end;
        return false;
    }
    *note = lines[0];
    *logSize = atoll(lines[1].c_str());
    logSince->assign(lines.begin() + 2, lines.end());
    return true;
}

// The unnamed number is not used, because the writer script measures the log itself at the moment
// of sending. The command must be a single line: the script's `read` would take a line break as
// the start of another command.
bool ShellTransport::send(const std::string& command, int timeoutSeconds, long long, std::string* error) {
    const std::string line =
            std::to_string(time(nullptr)) + " " + std::to_string(timeoutSeconds) + " " + command + "\n";
    size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = write(m_writer.input(), line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *error = lostText(m_writer, "the writer");
            return false;
        }
        // write may accept only part of the line; the next turn sends the rest.
        done += size_t(n);
    }
    return true;
}

// tail -F shows a replaced file from its start, older results too: the
// line counts if the log since the note of this send holds it.
bool ShellTransport::writtenSinceSend(const std::string& logLine) {
    std::string note;
    long long size = 0;
    std::vector<std::string> since;
    std::string error;
    if (!readNote(&note, &size, &since, &error)) {
        fprintf(stderr, "atctl: cannot check the result in the test log: %s\n", error.c_str());
        return true;
    }
    // A log shorter than it was at the send was truncated since: its offsets say nothing.
    SentNote sent;
    if (!parseNote(note, &sent) || sent.logOffset > size) return true;
    for (const std::string& line : since) {
        if (line == logLine) return true;
    }
    return false;
}

std::string ShellTransport::lostText(RemoteCommand& which, const char* what) {
    return "the link to the TV through `" + m_reach.via + "` was lost (" + what + " ended: " + which.endDescription() +
           ")";
}

// tail prints a header only when it changes files, so m_inLog has to last from one call to the
// next: lines without a header belong to the file named last.
void ShellTransport::sortLines(std::vector<std::string> lines, NewLines* into) {
    const std::string logHeader = "==> " + m_paths.log + " <==";
    const std::string consoleHeader = "==> " + m_paths.console + " <==";
    for (std::string& line : lines) {
        if (line == logHeader) {
            m_inLog = true;
        } else if (!m_paths.console.empty() && line == consoleHeader) {
            m_inLog = false;
        } else {
            (m_inLog ? into->log : into->console).push_back(std::move(line));
        }
    }
}

WaitStatus ShellTransport::wait(int waitMs, NewLines* lines, std::string* error) {
    std::vector<std::string> got;
    const bool open = m_reader.waitLine(monotonicMs() + waitMs, &got);
    // Sorted before the checks below, so lines that came together with a cancel or the end of the
    // link still reach the caller.
    sortLines(std::move(got), lines);
    if (cancelSignal() != 0) return WaitStatus::Cancelled;
    if (!open) {
        *error = lostText(m_reader, "the log reader");
        return WaitStatus::Lost;
    }
    // The writer prints nothing after "ready": output or its end means it is gone.
    pollfd writer = {m_writer.output(), POLLIN, 0};
    // A time-out of 0 only looks and does not wait. poll reports a hang-up even though just POLLIN
    // is asked for.
    if (poll(&writer, 1, 0) > 0) {
        *error = lostText(m_writer, "the writer");
        return WaitStatus::Lost;
    }
    return WaitStatus::Ready;
}

}  // namespace atctl
