/*
 * Sets up a private driver, and a registry on request, around a socket in a temporary directory,
 * and reads the driver's memory, descriptor and CPU figures from /proc. The registry is started
 * only once the driver has reported ready. The destructor stops the two in reverse order and then
 * removes the directory.
 */
#include "FloodWorld.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace koral::bench {

FloodWorld::FloodWorld(const std::string& binderd, const std::string& servicemanager, bool withRegistry,
                       int maxFiles) {
    char tmpl[] = "/tmp/binderflood-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return;
    mDir = tmpl;
    mSocket = mDir + "/binder";
    // Set before the forks so that the daemons inherit it; the registry gets no socket path on its
    // command line.
    setenv("BINDER_SOCKET", mSocket.c_str(), 1);
    mDriver = start(binderd, true, maxFiles);
    if (mDriver > 0 && withRegistry) mRegistry = start(servicemanager, false, maxFiles);
}

FloodWorld::~FloodWorld() {
    for (pid_t pid : {mRegistry, mDriver}) {
        // Must be skipped: kill() with 0 or -1 would signal a whole process group or every process
        // it may reach.
        if (pid <= 0) continue;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    std::error_code ec;
    if (!mDir.empty()) std::filesystem::remove_all(mDir, ec);
}

// Starts a daemon with its readiness pipe and waits for its "ready" line.
pid_t FloodWorld::start(const std::string& program, bool isDriver, int maxFiles) {
    int ready[2];
    // Both ends close on exec. If execl fails or the daemon exits early, the last write end closes
    // and the parent's read returns 0 instead of blocking.
    if (pipe2(ready, O_CLOEXEC) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        const rlimit files{rlim_t(maxFiles), rlim_t(maxFiles)};
        setrlimit(RLIMIT_NOFILE, &files);
        // Each refusal is explained on standard error: thousands of lines under a flood.
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0 && dup2(quiet, STDERR_FILENO) >= 0) close(quiet);
        // dup() clears close-on-exec on the copy, so this is the one end of the pipe that survives
        // execl.
        const std::string fd = std::to_string(dup(ready[1]));
        if (isDriver) {
            execl(program.c_str(), program.c_str(), "--socket", mSocket.c_str(), "--ready-fd", fd.c_str(),
                  (char*)nullptr);
        } else {
            execl(program.c_str(), program.c_str(), "--ready-fd", fd.c_str(), (char*)nullptr);
        }
        _exit(127);
    }
    close(ready[1]);
    char buf[8];
    const bool up = pid > 0 && read(ready[0], buf, sizeof buf) > 0;
    close(ready[0]);
    if (!up) fprintf(stderr, "binder_flood: could not start %s\n", program.c_str());
    return up ? pid : -1;
}

DriverFigures FloodWorld::figures() const {
    DriverFigures f;
    const std::string proc = "/proc/" + std::to_string(mDriver);
    if (FILE* status = fopen((proc + "/status").c_str(), "r")) {
        char line[256];
        while (fgets(line, sizeof line, status) != nullptr) {
            if (strncmp(line, "VmRSS:", 6) == 0) f.rssKiB = atol(line + 6);
        }
        fclose(status);
    }
    if (DIR* d = opendir((proc + "/fd").c_str())) {
        while (dirent* e = readdir(d)) {
            // Leaves out the "." and ".." entries, which are not descriptors.
            if (e->d_name[0] != '.') f.fds++;
        }
        closedir(d);
    }
    if (FILE* stat = fopen((proc + "/stat").c_str(), "r")) {
        unsigned long utime = 0, stime = 0;
        // Skips the first 13 fields, so the values read are fields 14 and 15, user and system time
        // in clock ticks. At 100 ticks a second, 150 and 50 give 2.0 seconds.
        if (fscanf(stat, "%*d (%*[^)]) %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) == 2) {
            f.cpuSeconds = double(utime + stime) / double(sysconf(_SC_CLK_TCK));
        }
        fclose(stat);
    }
    return f;
}

}  // namespace koral::bench
