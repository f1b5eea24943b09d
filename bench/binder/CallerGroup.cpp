/*
 * Drives the echo service from forked processes and adds up the calls they complete. Each child
 * has two pipes: a uint32_t duration comes in on orders, and an int64_t count goes back on
 * results. run() sends the order to every process before it reads any answer, so that they call at
 * the same time. A child looks up the service itself after the fork and starts fresh threads for
 * each order.
 */
#include "CallerGroup.h"

#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <binder/IServiceManager.h>
#include <binder/Parcel.h>

#include "BinderWorld.h"
#include "EchoService.h"

namespace koral::bench {

using namespace android;

namespace {

// A read may return fewer bytes than asked for, so this loops until len bytes are in. End of file
// counts as failure.
bool readAll(int fd, void* buf, size_t len) {
    auto* p = static_cast<char*>(buf);
    while (len > 0) {
        const ssize_t r = read(fd, p, len);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        p += r;
        len -= size_t(r);
    }
    return true;
}

// One write is enough for the 4 and 8 byte values sent here, since a pipe does not split writes up
// to PIPE_BUF.
bool writeAll(int fd, const void* buf, size_t len) { return write(fd, buf, len) == ssize_t(len); }

int64_t callFor(const sp<IBinder>& echo, uint32_t ms) {
    Parcel data, reply;
    int64_t calls = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The clock is checked between calls only, so the last call may finish after the time is up
    // and still counts.
    while (std::chrono::steady_clock::now() < until) {
        if (echo->transact(EchoService::ECHO, data, &reply) != NO_ERROR) return -1;
        calls++;
    }
    return calls;
}

int serveOrders(int orders, int results, int threads) {
    const sp<IBinder> echo = defaultServiceManager()->checkService(String16(EchoService::kName));
    uint32_t ms;
    while (readAll(orders, &ms, sizeof ms) && ms > 0) {
        std::atomic<int64_t> total{0};
        std::atomic<bool> failed{false};
        std::vector<std::thread> pool;
        for (int i = 0; i < threads; i++) {
            pool.emplace_back([&] {
                const int64_t n = echo == nullptr ? -1 : callFor(echo, ms);
                // One failing thread turns the whole process's answer into -1, whatever the others
                // counted.
                if (n < 0) failed = true;
                if (n > 0) total += n;
            });
        }
        for (std::thread& t : pool) t.join();
        const int64_t n = failed ? -1 : total.load();
        if (!writeAll(results, &n, sizeof n)) return 1;
    }
    return 0;
}

}  // namespace

int64_t callEchoFor(uint32_t ms) {
    // Looked up on the first call and kept from then on, so the service must be registered before
    // that call.
    static const sp<IBinder> echo = defaultServiceManager()->checkService(String16(EchoService::kName));
    return echo == nullptr ? -1 : callFor(echo, ms);
}

CallerGroup::CallerGroup(int processes, int threadsEach) {
    for (int i = 0; i < processes; i++) {
        int orders[2], results[2];
        if (pipe(orders) != 0) break;
        if (pipe(results) != 0) {
            close(orders[0]);
            close(orders[1]);
            break;
        }
        const pid_t pid = koral::test::forkChild([=] {
            close(orders[1]);
            close(results[0]);
            return serveOrders(orders[0], results[1], threadsEach);
        });
        close(orders[0]);
        // With the parent's copy gone, the child holds the only write end, and its death shows up
        // in run() as end of file.
        close(results[1]);
        mMembers.push_back(Member{pid, orders[1], results[0]});
    }
}

CallerGroup::~CallerGroup() {
    for (const Member& m : mMembers) {
        // Children forked later inherit the write ends of earlier orders pipes, so closing ours
        // would not reliably give end of file. The explicit 0 ends the loop in serveOrders().
        const uint32_t quit = 0;
        if (!writeAll(m.orders, &quit, sizeof quit)) kill(m.pid, SIGKILL);
        close(m.orders);
        close(m.results);
        koral::test::waitChild(m.pid);
    }
}

std::vector<pid_t> CallerGroup::pids() const {
    std::vector<pid_t> pids;
    for (const Member& m : mMembers) pids.push_back(m.pid);
    return pids;
}

int64_t CallerGroup::run(uint32_t ms) {
    for (const Member& m : mMembers) {
        if (!writeAll(m.orders, &ms, sizeof ms)) return -1;
    }
    int64_t total = 0;
    for (const Member& m : mMembers) {
        int64_t n = -1;
        // A total of -1 sticks, but the remaining answers are still read so that none is left over
        // for the next run.
        if (!readAll(m.results, &n, sizeof n) || n < 0) total = -1;
        if (total >= 0) total += n;
    }
    return total;
}

}  // namespace koral::bench
