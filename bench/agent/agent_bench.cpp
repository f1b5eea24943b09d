// Measures atagent on the simulated TV: the CPU it uses while idle (a writer
// holding the pipe open, and no writer at all, when it polls once a second),
// and its resident memory over many commands that return at once.
//
//   agent_bench [--idle-seconds N] [--commands N]
//
// Google Benchmark's own flags (scripts/bench.sh passes them) are ignored.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>

#include "AgentLink.h"
#include "BinderWorld.h"

namespace {

struct Settings {
    int idleSeconds = 10;
    int commands = 10000;
};

// A child with its standard output in a file.
pid_t spawn(const char* program, const std::string& output, const std::string& root) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        if (!root.empty()) setenv("KORAL_ROOT", root.c_str(), 1);
        execl(program, program, (char*)nullptr);
        _exit(127);
    }
    return pid;
}

void stop(pid_t pid) {
    kill(pid, SIGTERM);
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Start-up is not what is measured: waiting for it by looking now and then is enough.
bool waitForText(const std::string& path, const std::string& needle, int count) {
    for (int i = 0; i < 3000; i++) {
        const std::string text = readFile(path);
        int n = 0;
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) n++;
        if (n >= count) return true;
        usleep(10000);
    }
    return false;
}

// A field of /proc/PID/task/PID/status ("voluntary_ctxt_switches", "VmRSS" for the process).
long statusField(pid_t pid, const char* field, bool mainThread) {
    const std::string path = "/proc/" + std::to_string(pid) + (mainThread ? "/task/" + std::to_string(pid) : "") +
                             "/status";
    std::istringstream in(readFile(path));
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(std::string(field) + ":", 0) == 0) return atol(line.c_str() + strlen(field) + 1);
    }
    return -1;
}

// User and system CPU of the whole process, in clock ticks.
long cpuTicks(pid_t pid) {
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    std::istringstream in(stat.substr(stat.rfind(')') + 2));
    std::string word;
    long utime = 0, stime = 0;
    for (int field = 3; in >> word; field++) {
        if (field == 14) utime = atol(word.c_str());
        if (field == 15) {
            stime = atol(word.c_str());
            break;
        }
    }
    return utime + stime;
}

void measureIdle(pid_t agent, int seconds, const char* what) {
    const long ticks = cpuTicks(agent);
    const long wakeups = statusField(agent, "voluntary_ctxt_switches", true);
    sleep(unsigned(seconds));
    const double cpuMs = double(cpuTicks(agent) - ticks) * 1000.0 / double(sysconf(_SC_CLK_TCK));
    const long woke = statusField(agent, "voluntary_ctxt_switches", true) - wakeups;
    printf("idle, %s: %d s, CPU %.1f ms (%.2f ms/s), command thread woke %ld times (%.2f/s)\n", what, seconds,
           cpuMs, cpuMs / seconds, woke, double(woke) / seconds);
}

bool measureCommands(pid_t agent, atctl::AgentLink& link, int commands) {
    const long startKb = statusField(agent, "VmRSS", false);
    long maxKb = startKb;
    printf("resident memory over %d unserved commands (kB): %ld", commands, startKb);
    const long long step = commands / 10 > 0 ? commands / 10 : 1;
    for (int i = 1; i <= commands; i++) {
        const std::string command = "17 " + std::to_string(1000 + i % 100);
        if (link.run(command, 10, [](int, const std::vector<std::string>&) {}).outcome != atctl::Outcome::Fail) {
            printf("\ncommand %d got no FAIL result\n", i);
            return false;
        }
        if (i % step == 0) {
            const long kb = statusField(agent, "VmRSS", false);
            maxKb = kb > maxKb ? kb : maxKb;
            printf(" %ld", kb);
            fflush(stdout);
        }
    }
    printf("\nresident memory: start %ld kB, highest %ld kB, growth %ld kB\n", startKb, maxKb, maxKb - startKb);
    return true;
}

Settings parse(int argc, char** argv) {
    Settings settings;
    for (int i = 1; i + 1 < argc; i++) {
        if (strcmp(argv[i], "--idle-seconds") == 0) settings.idleSeconds = atoi(argv[++i]);
        if (strcmp(argv[i], "--commands") == 0) settings.commands = atoi(argv[++i]);
    }
    return settings;
}

}  // namespace

int main(int argc, char** argv) {
    const Settings settings = parse(argc, argv);
    koral::test::BinderWorld world;
    const std::string root = world.dir() + "/root";
    std::filesystem::create_directories(root + "/proc");
    std::filesystem::create_directories(root + "/Customer");
    std::ofstream(root + "/proc/cmdline") << "console=ttyS0 autotest=true\n";

    const pid_t tv = spawn(TVSIM_PATH, world.dir() + "/tvsim.out", "");
    if (!waitForText(world.dir() + "/tvsim.out", "tvsim: registered ", 5)) {
        fprintf(stderr, "tvsim did not start\n");
        stop(tv);
        return 1;
    }
    const pid_t agent = spawn(ATAGENT_PATH, root + "/console.txt", root);
    int rc = 1;
    auto link = std::make_unique<atctl::AgentLink>();
    std::string error;
    const atctl::AgentPaths paths = {root + "/Customer/testpipe", root + "/Customer/autotest.log", ""};
    if (!waitForText(root + "/console.txt", "auto test loop start", 1)) {
        fprintf(stderr, "atagent did not start\n");
    } else if (usleep(100000), !link->open(paths, &error)) {  // its open of the pipe follows the line at once
        fprintf(stderr, "%s\n", error.c_str());
    } else {
        measureIdle(agent, settings.idleSeconds, "a writer holds the pipe open");
        rc = measureCommands(agent, *link, settings.commands) ? 0 : 1;
        link.reset();  // the writer is gone: the loop polls once a second
        if (rc == 0) measureIdle(agent, settings.idleSeconds, "no writer");
    }
    stop(agent);
    stop(tv);
    return rc;
}
