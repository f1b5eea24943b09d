// A real OpenSSH server for one test: sshd on 127.0.0.1 on a free port, run
// as the current user, with a host key and a client key made for the test
// in its own folder; gone with the object.
#ifndef TESTS_ATCTL_SSHSERVER_H
#define TESTS_ATCTL_SSHSERVER_H

#include <sys/types.h>

#include <string>

namespace koral::test {

class SshServer {
public:
    // Whether sshd is installed (scripts/setup.sh installs openssh-server).
    static bool installed();

    ~SshServer();
    // Makes the keys and the configuration in `dir` (a private folder) and
    // starts sshd; false with the reason.
    bool start(const std::string& dir, std::string* error);
    // The command prefix that runs a command on it: "ssh ... user@127.0.0.1".
    std::string via() const;
    int port() const { return m_port; }

private:
    bool startOnce(std::string* error);

    std::string m_dir;
    int m_port = 0;
    pid_t m_pid = -1;
};

}  // namespace koral::test

#endif
