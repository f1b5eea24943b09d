// A binderd (and, when asked, a servicemanager) of the floods' own, started
// from given programs so that an older build can be measured the same way,
// and what the driver holds: its memory, descriptors and CPU time.
#ifndef BENCH_BINDER_FLOODWORLD_H
#define BENCH_BINDER_FLOODWORLD_H

#include <sys/types.h>

#include <string>

namespace koral::bench {

struct DriverFigures {
    long rssKiB = 0;
    int fds = 0;
    double cpuSeconds = 0;
};

class FloodWorld {
public:
    // binderd runs with at most `maxFiles` descriptors.
    FloodWorld(const std::string& binderd, const std::string& servicemanager, bool withRegistry, int maxFiles);
    ~FloodWorld();
    FloodWorld(const FloodWorld&) = delete;
    FloodWorld& operator=(const FloodWorld&) = delete;

    const std::string& socketPath() const { return mSocket; }
    DriverFigures figures() const;
    bool ok() const { return mDriver > 0; }

private:
    pid_t start(const std::string& program, bool isDriver, int maxFiles);

    std::string mDir;
    std::string mSocket;
    pid_t mDriver = -1;
    pid_t mRegistry = -1;
};

}  // namespace koral::bench

#endif
