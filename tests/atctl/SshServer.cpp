/*
 * Runs a private sshd for a test. start() makes the keys, then calls startOnce() until one try
 * succeeds; each try picks a port, writes sshd_config and known_hosts for it, forks sshd and
 * watches its log for the listening line. m_dir, m_port and m_pid carry the result on: via()
 * builds the ssh command from the first two, and the destructor stops the child by the third.
 */
#include "SshServer.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace koral::test {

namespace {

// Counts for each try, so five tries that all time out take about 100 s.
const int kReadyTimeoutMs = 20000;
const int kStartTries = 5;

// A port free now on 127.0.0.1; another process may still take it before
// sshd does, so a failed start is tried again with a new one.
int freePort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    // Port 0 in the address makes bind() choose a free port, and getsockname() tells which; 0 is
    // returned if a step fails.
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port = ntohs(address.sin_port);
    }
    if (fd >= 0) close(fd);
    return port;
}

std::string userName() {
    const passwd* user = getpwuid(geteuid());
    return user != nullptr ? user->pw_name : "root";
}

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Monotonic, so setting the system clock cannot stretch or cut a deadline; 3 s and 250000000 ns
// give 3250.
long long nowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

}  // namespace

bool SshServer::installed() { return access(SSHD_PATH, X_OK) == 0; }

SshServer::~SshServer() {
    // m_pid is -1 until a start and after a failed one, and kill() with -1 would signal every
    // process this user may signal.
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}

bool SshServer::start(const std::string& dir, std::string* error) {
    m_dir = dir;
    const std::string keygen = "ssh-keygen -q -t ed25519 -N '' -f ";
    if (system((keygen + dir + "/host_key && " + keygen + dir + "/client_key && cp " + dir + "/client_key.pub " + dir +
                "/authorized_keys")
                       .c_str()) != 0) {
        *error = "ssh-keygen failed";
        return false;
    }
    // sshd started by root wants its privilege separation folder, which the
    // package's service makes at boot.
    if (geteuid() == 0 && mkdir("/run/sshd", 0755) != 0 && errno != EEXIST) {
        *error = std::string("cannot make /run/sshd: ") + strerror(errno);
        return false;
    }
    for (int tries = 0; tries < kStartTries; tries++) {
        if (startOnce(error)) return true;
    }
    return false;
}

bool SshServer::startOnce(std::string* error) {
    m_port = freePort();
    // The temporary stream closes at the end of the statement, so the file is complete before sshd
    // reads it. StrictModes is off because sshd would otherwise check the owner and modes on the
    // path to authorized_keys.
    std::ofstream(m_dir + "/sshd_config") << "ListenAddress 127.0.0.1\n"
                                          << "Port " << m_port << "\n"
                                          << "HostKey " << m_dir << "/host_key\n"
                                          << "AuthorizedKeysFile " << m_dir << "/authorized_keys\n"
                                          << "PidFile none\n"
                                          << "StrictModes no\n"
                                          << "UsePAM no\n"
                                          << "PasswordAuthentication no\n"
                                          << "KbdInteractiveAuthentication no\n"
                                          << "PermitRootLogin prohibit-password\n";
    std::ofstream(m_dir + "/known_hosts") << "[127.0.0.1]:" << m_port << " " << fileText(m_dir + "/host_key.pub");
    const std::string log = m_dir + "/sshd.log";
    // Creates the log, which must exist to be watched, and drops what an earlier try wrote.
    std::ofstream(log, std::ios::trunc).flush();
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, log.c_str(), IN_MODIFY) < 0) {
        *error = "cannot watch " + log;
        if (watch >= 0) close(watch);
        return false;
    }
    m_pid = fork();
    // With -D sshd stays in the foreground, so m_pid is the server itself and not a parent that
    // has already gone.
    if (m_pid == 0) {
        const std::string config = m_dir + "/sshd_config";
        execl(SSHD_PATH, SSHD_PATH, "-D", "-E", log.c_str(), "-f", config.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // sshd says "Server listening on 127.0.0.1 port N." once it accepts, and
    // ends if it cannot bind.
    const std::string listening = "Server listening on 127.0.0.1 port " + std::to_string(m_port);
    const long long deadline = nowMs() + kReadyTimeoutMs;
    bool ready = false;
    bool ended = false;
    // `ended` is set only when waitpid() has reaped the child, which must then be neither
    // signalled nor waited for again.
    while (!(ready = fileText(log).find(listening) != std::string::npos) && nowMs() < deadline &&
           !(ended = waitpid(m_pid, nullptr, WNOHANG) == m_pid)) {
        pollfd pfd = {watch, POLLIN, 0};
        // An exit that logs nothing raises no event, so the wait is cut at 100 ms to check the
        // child again; reading the events keeps the next poll() from returning at once.
        if (poll(&pfd, 1, 100) > 0) {
            char events[1024];
            (void)!read(watch, events, sizeof events);
        }
    }
    close(watch);
    const std::string said = fileText(log);
    if (ready) return true;
    *error = "sshd did not start: " + said;
    if (!ended) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    m_pid = -1;
    return false;
}

std::string SshServer::via() const {
    // The user's own ssh configuration and agent keys stay out of it, and BatchMode makes ssh fail
    // where it would prompt.
    return "ssh -F /dev/null -i " + m_dir + "/client_key -p " + std::to_string(m_port) +
           " -o BatchMode=yes -o IdentitiesOnly=yes -o StrictHostKeyChecking=yes -o UserKnownHostsFile=" + m_dir +
           "/known_hosts -o LogLevel=ERROR " + userName() + "@127.0.0.1";
}

}  // namespace koral::test
