// The listening end of the control socket.
#ifndef TVSIM_CONTROLSERVER_H
#define TVSIM_CONTROLSERVER_H

#include <string>

namespace tvsim {

class ControlServer {
public:
    ~ControlServer();

    // Listens at `path` (a stale socket file there is replaced, a live one is
    // an error). False, with `error` set, on failure.
    bool listenAt(const std::string& path, std::string& error);
    int fd() const { return mFd; }
    // Reads one line from a connecting client; false if none came in time.
    bool acceptLine(int& client, std::string& line);
    static void answer(int client, const std::string& text);

private:
    int mFd = -1;
    std::string mPath;
};

}  // namespace tvsim

#endif
