#include "Placement.h"

#include <dirent.h>
#include <errno.h>
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

namespace koral::bench {

namespace {

int coreCount() {
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    // At least 1, as maskFor divides by this.
    return n > 0 ? int(n) : 1;
}

cpu_set_t maskFor(int core) {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (core >= 0) {
        // With 4 cores, process 5 lands on core 1.
        CPU_SET(core % coreCount(), &set);
        return set;
    }
    for (int i = 0; i < coreCount(); i++) CPU_SET(i, &set);
    return set;
}

bool placeAllThreads(pid_t pid, const cpu_set_t& set) {
    // /proc has no entry for 0, but the system call takes it as the calling thread.
    if (pid == 0) return sched_setaffinity(0, sizeof set, &set) == 0;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return false;
    bool ok = true;
    while (const dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        // A thread that ended meanwhile is no failure.
        if (sched_setaffinity(pid_t(atoi(e->d_name)), sizeof set, &set) != 0 && errno != ESRCH) ok = false;
    }
    closedir(d);
    return ok;
}

}  // namespace

const char* placementName(Placement p) {
    switch (p) {
        case Placement::SCHEDULER: return "scheduler";
        case Placement::ONE_CORE: return "one core";
        case Placement::CORE_EACH: return "core each";
    }
    return "?";
}

bool place(Placement p, const std::vector<pid_t>& pids) {
    bool ok = true;
    for (size_t i = 0; i < pids.size(); i++) {
        const int core = p == Placement::SCHEDULER ? -1 : p == Placement::ONE_CORE ? 0 : int(i);
        // The call stands left of && so that a failure doesn't keep later processes from being
        // placed.
        ok = placeAllThreads(pids[i], maskFor(core)) && ok;
    }
    return ok;
}

double processCpuSeconds(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    FILE* f = fopen(path.c_str(), "r");
    if (f == nullptr) return -1;
    char buf[1024];
    const size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = '\0';
    // The name may hold spaces: the fields counted here come after its ')'.
    const char* p = strrchr(buf, ')');
    unsigned long utime = 0, stime = 0;
    // Skips the state and ten numbers to reach user and system time, both in clock ticks: 150 + 50
    // ticks at 100 a second give 2.0.
    if (p == nullptr || sscanf(p + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2) {
        return -1;
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

double machineBusySeconds() {
    FILE* f = fopen("/proc/stat", "r");
    if (f == nullptr) return -1;
    unsigned long long user = 0, nice = 0, system = 0, irq = 0, softirq = 0;
    const int n = fscanf(f, "cpu %llu %llu %llu %*s %*s %llu %llu", &user, &nice, &system, &irq, &softirq);
    fclose(f);
    if (n != 5) return -1;
    return double(user + nice + system + irq + softirq) / double(sysconf(_SC_CLK_TCK));
}

}  // namespace koral::bench
