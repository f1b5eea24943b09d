/*
 * Generates load from several processes at once and adds up their calls. The constructor forks the
 * members, each with one pipe for orders and one for results. An order goes to every member, whose
 * threads call the echo service or their own raw peers for the given time, and a single count
 * comes back. Each start therefore needs one collect, or the next reader would get an old count.
 * Throughout, -1 means failure and 0 is a valid count.
 */
#include "CallerGroup.h"

#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <thread>

#include <binder/IServiceManager.h>
#include <binder/Parcel.h>

#include "BinderWorld.h"
#include "EchoService.h"
#include "Protocol.h"
#include "RawPeer.h"

namespace koral::bench {

using namespace android;

namespace {

// A pipe may deliver a record in pieces, so it reads until the full length is in. End of file
// gives false, which is how a vanished partner is noticed.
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

bool writeAll(int fd, const void* buf, size_t len) { return write(fd, buf, len) == ssize_t(len); }

// Makes calls until `ms` milliseconds have gone; returns how many, or -1
// when one failed.
template <typename Call>
int64_t callFor(uint32_t ms, Call call) {
    // The clock is checked before each call, so the last call may finish after the deadline. With
    // `ms` 0 no call is made and the result is 0, not a failure, which lets an order go without
    // warm-up.
    int64_t calls = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        if (!call()) return -1;
        calls++;
    }
    return calls;
}

int64_t callFor(const sp<IBinder>& echo, uint32_t ms) {
    Parcel data, reply;
    return callFor(ms, [&] { return echo->transact(EchoService::ECHO, data, &reply) == NO_ERROR; });
}

// A record of the size of the driver's header, as an empty binder call sends.
int64_t callFor(RawPeer& peer, uint32_t ms) {
    uint8_t record[sizeof(ipc::MsgHeader)] = {};
    return callFor(ms, [&] { return peer.roundTrip(record, sizeof record); });
}

// One thread's share of an order: its warm-up uncounted, then its count.
template <typename Callee>
int64_t obey(const CallerGroup::Order& order, Callee& callee) {
    return callFor(callee, order.warmUpMs) < 0 ? -1 : callFor(callee, order.ms);
}

int64_t obeyInThreads(const CallerGroup::Order& order, int threads, const sp<IBinder>& echo,
                      const std::vector<std::unique_ptr<RawPeer>>& peers) {
    std::atomic<int64_t> total{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; i++) {
        pool.emplace_back([&, i] {
            // Stays -1 when this thread has no peer or the service was not found, so such an order
            // fails instead of reporting too low a count.
            int64_t n = -1;
            if (order.target == CallerGroup::Target::RAW) {
                if (size_t(i) < peers.size()) n = obey(order, *peers[size_t(i)]);
            } else if (echo != nullptr) {
                n = obey(order, echo);
            }
            if (n < 0) failed = true;
            if (n > 0) total += n;
        });
    }
    for (std::thread& t : pool) t.join();
    // One failed thread voids the whole order, even if the others counted calls.
    return failed ? -1 : total.load();
}

// Each peer's process inherits the ends of the peers made before it, so the
// peers go in the reverse order: each then sees its end close.
void endPeers(std::vector<std::unique_ptr<RawPeer>>* peers) {
    while (!peers->empty()) peers->pop_back();
}

int serveOrders(int orders, int results, int threads, bool rawPeers) {
    std::vector<std::unique_ptr<RawPeer>> peers;
    try {
        // The peers are created before this process first uses binder or starts its calling
        // threads.
        for (int i = 0; rawPeers && i < threads; i++) peers.push_back(std::make_unique<RawPeer>());
    } catch (const std::exception&) {
        endPeers(&peers);
        return 1;
    }
    const sp<IBinder> echo = defaultServiceManager()->checkService(String16(EchoService::kName));
    CallerGroup::Order order;
    int rc = 0;
    // An order with `ms` 0 is the signal to quit, and a closed pipe ends the loop too.
    while (readAll(orders, &order, sizeof order) && order.ms > 0) {
        const int64_t n = obeyInThreads(order, threads, echo, peers);
        if (!writeAll(results, &n, sizeof n)) {
            rc = 1;
            break;
        }
    }
    endPeers(&peers);
    return rc;
}

}  // namespace

int64_t callEchoFor(uint32_t ms) {
    // Looked up once per process; a null result is kept as well, so later calls would also return
    // -1.
    static const sp<IBinder> echo = defaultServiceManager()->checkService(String16(EchoService::kName));
    return echo == nullptr ? -1 : callFor(echo, ms);
}

CallerGroup::CallerGroup(int processes, int threadsEach, bool rawPeers) {
    for (int i = 0; i < processes; i++) {
        int orders[2], results[2];
        // A failed pipe leaves a smaller group, made of the members forked so far.
        if (pipe(orders) != 0) break;
        if (pipe(results) != 0) {
            close(orders[0]);
            close(orders[1]);
            break;
        }
        const pid_t pid = koral::test::forkChild([=] {
            close(orders[1]);
            close(results[0]);
            return serveOrders(orders[0], results[1], threadsEach, rawPeers);
        });
        // The parent drops the child's ends before the next fork. With no other holder of the
        // results' write end, a member's exit reads as end of file in collect instead of blocking
        // it.
        close(orders[0]);
        close(results[1]);
        mMembers.push_back(Member{pid, orders[1], results[0]});
    }
}

CallerGroup::~CallerGroup() {
    for (const Member& m : mMembers) {
        // Closing the pipe alone would not stop a member, because members forked later inherited
        // the write end of its order pipe. The explicit quit order ends its loop, and a member
        // that can't be told is killed so that the wait below returns.
        const Order quit{0, 0, Target::ECHO};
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

int64_t CallerGroup::run(uint32_t ms) { return start(Order{0, ms, Target::ECHO}) ? collect() : -1; }

bool CallerGroup::start(const Order& order) {
    for (const Member& m : mMembers) {
        if (!writeAll(m.orders, &order, sizeof order)) return false;
    }
    return true;
}

int64_t CallerGroup::collect() {
    int64_t total = 0;
    for (const Member& m : mMembers) {
        int64_t n = -1;
        // After a failure the loop still reads the remaining members, so their counts don't stay
        // behind for the next order. Results of 500, -1 and 300 give -1.
        if (!readAll(m.results, &n, sizeof n) || n < 0) total = -1;
        if (total >= 0) total += n;
    }
    return total;
}

}  // namespace koral::bench
