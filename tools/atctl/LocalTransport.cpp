#include "LocalTransport.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

#include "Cancel.h"
#include "SentNote.h"

namespace atctl {

namespace {

const int kRetryMs = 100;
// How soon a rotated or truncated log or console is seen when nothing else wakes the wait.
const int kFollowCheckMs = 250;

// A writer's end of a pipe opened without blocking: with no reader the
// open fails (ENXIO) instead of waiting for one.
int openPipe(const std::string& path, std::string* error) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        *error = "no command pipe at " + path + " (" + strerror(errno) + "); is atagent running?";
        return -1;
    }
    if (!S_ISFIFO(st.st_mode)) {
        *error = path + " is not a named pipe";
        return -1;
    }
    // O_NONBLOCK stays set on the descriptor, so a full pipe gives EAGAIN, on which writePipe
    // builds its deadline.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = errno == ENXIO ? "no agent is reading " + path : path + ": " + strerror(errno);
    }
    return fd;
}

// Needs a non-blocking descriptor: the loop ends when read fails with EAGAIN on an empty queue,
// where a blocking one would hang.
void drain(int fd) {
    char buffer[4096];
    while (read(fd, buffer, sizeof buffer) > 0) {}
}

// Appends from offset to the end of the file; pread leaves the descriptor's own position alone.
// After a failure text may already hold a part.
bool readFrom(int fd, long long offset, std::string* text) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = pread(fd, buffer, sizeof buffer, off_t(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        text->append(buffer, size_t(n));
        offset += n;
    }
}

}  // namespace

// Milliseconds on a clock that setting the time of day does not move; deadlines given to send must
// come from it. 5 s and 250000000 ns give 5250.
long long monotonicMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

LocalTransport::~LocalTransport() {
    if (m_pipe >= 0) close(m_pipe);
    if (m_inotify >= 0) close(m_inotify);
    if (m_note >= 0) close(m_note);
}

bool LocalTransport::open(std::string* error) {
    // An agent just started may not read its pipe yet: with a wait, look
    // again every tenth of a second until it does or the time is up.
    const long long deadline = monotonicMs() + m_waitSeconds * 1000LL;
    while (!openOnce(error)) {
        if (m_drivenByAnother || monotonicMs() >= deadline || cancelSignal() != 0) return false;
        usleep(kRetryMs * 1000);
    }
    const std::string path = notePath(m_paths.log);
    m_note = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_note < 0) {
        fprintf(stderr, "atctl: cannot keep the note of sent commands at %s (%s): a busy agent will not be seen\n",
                path.c_str(), strerror(errno));
    }
    return true;
}

// The log and console are opened before the pipe so that nothing written
// after the first command is missed; a failure leaves no pipe open.
bool LocalTransport::openOnce(std::string* error) {
    if (!m_log.isOpen() && !m_log.open(m_paths.log, error)) {
        struct stat st;
        // Neither pipe nor log: no agent has run here, which says more than a missing log.
        *error = stat(m_paths.pipe.c_str(), &st) != 0 ? "atagent is not running here: no command pipe at " +
                                                                m_paths.pipe + " and no test log at " + m_paths.log
                                                      : "no test log: " + *error;
        return false;
    }
    if (!m_locked && !m_lock.take(m_paths.log, error)) {
        m_drivenByAnother = true;
        return false;
    }
    m_locked = true;
    if (!m_paths.console.empty() && !m_console.isOpen() && !m_console.open(m_paths.console, error)) {
        *error = "no console output: " + *error;
        return false;
    }
    if (m_inotify < 0) {
        m_inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_inotify < 0 || inotify_add_watch(m_inotify, m_paths.log.c_str(), IN_MODIFY) < 0 ||
            (!m_paths.console.empty() && inotify_add_watch(m_inotify, m_paths.console.c_str(), IN_MODIFY) < 0)) {
            *error = std::string("cannot watch the test log: ") + strerror(errno);
            return false;
        }
    }
    m_pipe = openPipe(m_paths.pipe, error);
    return m_pipe >= 0;
}

bool LocalTransport::readNote(std::string* note, long long* logSize, std::vector<std::string>* logSince,
                              std::string* error) {
    note->clear();
    std::string text;
    if (m_note >= 0 && !readFrom(m_note, 0, &text)) {
        *error = std::string("cannot read the note of sent commands: ") + strerror(errno);
        return false;
    }
    *note = text.substr(0, text.find('\n'));
    *logSize = m_log.size();
    SentNote parsed;
    // A note that does not parse, or that points past the log's present end because the log has
    // shrunk since, is no error: logSince stays as it was.
    if (!parseNote(*note, &parsed) || parsed.logOffset > *logSize) return true;
    std::string since;
    if (!readFrom(m_log.fd(), parsed.logOffset, &since)) {
        *error = std::string("cannot read the test log: ") + strerror(errno);
        return false;
    }
    *logSince = takeCompleteLines(since);
    return true;
}

void LocalTransport::writeNote(const std::string& command, int timeoutSeconds) {
    if (m_note < 0) return;
    SentNote note;
    note.sentEpochSeconds = time(nullptr);
    note.timeoutSeconds = timeoutSeconds;
    note.logOffset = m_log.size();
    note.command = command;
    const std::string line = formatNote(note);
    // Overwrite first, then cut: without the ftruncate a shorter line would leave the tail of a
    // longer old one behind it.
    if (pwrite(m_note, line.data(), line.size(), 0) != ssize_t(line.size()) ||
        ftruncate(m_note, off_t(line.size())) != 0) {
        fprintf(stderr, "atctl: cannot write the note of sent commands: %s\n", strerror(errno));
    }
}

bool LocalTransport::writePipe(const std::string& line, long long deadlineMs, std::string* error) {
    size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = write(m_pipe, line.data() + done, line.size() - done);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        // EPIPE gets here only while SIGPIPE is ignored, blocked or handled; by default that
        // signal ends the process.
        if (n < 0 && errno == EPIPE) {
            *error = "the agent stopped reading the pipe";
            return false;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            *error = std::string("cannot write the pipe: ") + strerror(errno);
            return false;
        }
        // The pipe is full: the agent is not reading. Wait for room until the deadline.
        pollfd pfd = {m_pipe, POLLOUT, 0};
        const long long left = deadlineMs - monotonicMs();
        if (left <= 0 || poll(&pfd, 1, int(left)) == 0) {
            *error = "the agent did not take the command";
            return false;
        }
    }
    return true;
}

bool LocalTransport::send(const std::string& command, int timeoutSeconds, long long deadlineMs, std::string* error) {
    // The note goes first so that its log offset is taken before the agent can have the command
    // and log a result.
    writeNote(command, timeoutSeconds);
    return writePipe(command + "\n", deadlineMs, error);
}

bool LocalTransport::takeLines(NewLines* lines) {
    const size_t before = lines->log.size() + lines->console.size();
    // The log first: once a result is there, so is all that the test printed before it.
    for (std::string& line : m_log.newLines()) lines->log.push_back(std::move(line));
    watchAgain(m_log, m_paths.log);
    if (m_console.isOpen()) {
        for (std::string& line : m_console.newLines()) lines->console.push_back(std::move(line));
        watchAgain(m_console, m_paths.console);
    }
    return lines->log.size() + lines->console.size() > before;
}

void LocalTransport::watchAgain(FileTail& tail, const std::string& path) {
    if (tail.takeReopened() && inotify_add_watch(m_inotify, path.c_str(), IN_MODIFY) < 0) {
        fprintf(stderr, "atctl: cannot watch %s again: %s; looking every %d ms instead\n", path.c_str(),
                strerror(errno), kFollowCheckMs);
    }
}

WaitStatus LocalTransport::wait(int waitMs, NewLines* lines, std::string* error) {
    if (takeLines(lines)) return WaitStatus::Ready;
    // The pipe's writer end reports POLLERR once the agent has closed its end.
    pollfd fds[3] = {{m_inotify, POLLIN, 0}, {m_pipe, 0, 0}, {cancelFd(), POLLIN, 0}};
    // A rotation changes the path, not the watched file: look again meanwhile.
    if (poll(fds, 3, std::min(waitMs, kFollowCheckMs)) < 0 && errno != EINTR) {
        *error = std::string("cannot wait for the result: ") + strerror(errno);
        return WaitStatus::Lost;
    }
    if (fds[0].revents & POLLIN) drain(m_inotify);
    takeLines(lines);
    if (cancelSignal() != 0) return WaitStatus::Cancelled;
    if (fds[1].revents & POLLERR) {
        *error = "the agent stopped reading the pipe";
        return WaitStatus::Lost;
    }
    return WaitStatus::Ready;
}

}  // namespace atctl
