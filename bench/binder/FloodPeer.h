// A process of the driver's protocol spoken by hand, for the floods: its
// control connection and any number of thread connections, none of which
// has to read what the driver sends.
#ifndef BENCH_BINDER_FLOODPEER_H
#define BENCH_BINDER_FLOODPEER_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "Protocol.h"

namespace koral::bench {

class FloodConnection {
public:
    explicit FloodConnection(const std::string& path);
    ~FloodConnection();
    FloodConnection(const FloodConnection&) = delete;
    FloodConnection& operator=(const FloodConnection&) = delete;

    // A message with `size` bytes of data; false once the driver has closed the connection.
    bool send(android::ipc::MsgHeader h, size_t size = 0);
    // The next message's header (type 0 when the connection ended or nothing came for 10 s).
    android::ipc::MsgHeader next();
    bool open() const { return mFd >= 0; }
    void setTimeout(int seconds);

private:
    int mFd;
    std::vector<uint8_t> mIn;
};

class FloodProcess {
public:
    explicit FloodProcess(const std::string& path);
    // One more thread connection; false when the driver refused it.
    bool addThread();
    // Claims the context manager and serves on its first thread by hand (no pool).
    bool becomeContextManager();

    FloodConnection control;
    std::vector<FloodConnection*> threads;
    ~FloodProcess();

private:
    const std::string mPath;
    uint64_t mToken = 0;
};

}  // namespace koral::bench

#endif
