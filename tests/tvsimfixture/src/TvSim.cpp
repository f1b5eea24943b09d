/*
 * Runs the tvsim program as a child process of the test and watches it through a pipe that carries
 * its standard output and error. A reader thread appends what arrives to a shared Output, and the
 * waiting methods sleep on its condition variable until the text they need is there or the pipe
 * closes. Start-up is judged the same way, by the lines tvsim prints when services register.
 * Collecting the ended child also marks the object stopped, so a later stop or destruction leaves
 * the process id alone.
 */
#include <tvsimfixture/TvSim.h>

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include <tvsim/ControlClient.h>
#include <tvsim/Scenario.h>

namespace koral::test {

// tvsim's output as it comes, read on a thread of its own until tvsim closes it.
struct TvSim::Output {
    // Guards text and closed, which the reader thread writes while test threads read them.
    std::mutex lock;
    std::condition_variable changed;
    std::string text;
    bool closed = false;
    std::thread reader;

    // Runs on the reader thread and closes fd itself. A read of 0 means no process holds the write
    // end any more; an interrupted read is tried again, and other errors count as a close.
    void read(int fd, bool echo) {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(fd, buffer, sizeof buffer)) != 0) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            if (echo) fwrite(buffer, 1, size_t(n), stdout);
            std::lock_guard<std::mutex> hold(lock);
            text.append(buffer, size_t(n));
            changed.notify_all();
        }
        close(fd);
        std::lock_guard<std::mutex> hold(lock);
        closed = true;
        changed.notify_all();
    }
};

namespace {

std::atomic<int> gScenarios{0};
std::atomic<int> gSims{0};

// Folds both ways of ending into one number: exit code 3 gives 3, death by signal 11 gives -11.
int decodeStatus(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? -WTERMSIG(status) : -1000;
}

// The search resumes after the whole match, so matches do not overlap: "aa" occurs twice in
// "aaaa".
size_t occurrences(const std::string& text, const std::string& needle) {
    size_t count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++count;
    return count;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

std::string tvsimProgram() {
    return TVSIM_PATH;
}

std::vector<std::string> servicesRegisteredAtStart(const std::string& scenarioJson) {
    tvsim::Scenario scenario;
    std::string error;
    std::vector<std::string> names;
    if (!tvsim::readScenario(scenarioJson, scenario, error)) return names;
    // Names come out in ServiceId order. Services with a delay are left out, because start waits
    // for every name returned here.
    for (int id = 0; id < tvsim::kServiceCount; ++id) {
        const tvsim::ServiceSpec& spec = scenario.services[id];
        if (spec.registers && spec.registerAfterMs == 0) names.push_back(tvsim::serviceName(tvsim::ServiceId(id)));
    }
    return names;
}

TvSim::TvSim(BinderWorld& world, const std::string& scenarioJson, TvSimOptions options)
    : mOptions(options), mOutput(std::make_shared<Output>()) {
    mScenario = world.dir() + "/scenario-" + std::to_string(++gScenarios) + ".json";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // start launches tvsim.
    std::ofstream(mScenario, std::ios::binary) << scenarioJson;
    start(world);
}

TvSim::TvSim(BinderWorld& world, const std::string& path, TvSimOptions options, FromFile)
    : mOptions(options), mScenario(path), mOutput(std::make_shared<Output>()) {
    start(world);
}

std::unique_ptr<TvSim> TvSim::fromFile(BinderWorld& world, const std::string& path, TvSimOptions options) {
    return std::unique_ptr<TvSim>(new TvSim(world, path, options, FromFile()));
}

void TvSim::start(BinderWorld& world) {
    mControl = world.dir() + "/tvsim-" + std::to_string(++gSims) + ".ctl";
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {  // later children of the test keep none of it
        ADD_FAILURE() << "tvsim: no pipe for its output";
        return;
    }
    std::vector<std::string> args = {tvsimProgram(), "--scenario", mScenario, "--control", mControl};
    if (mOptions.split) args.push_back("--split");
    if (mOptions.trace) args.push_back("--trace");
    if (!mOptions.traceJson.empty()) args.insert(args.end(), {"--trace-json", mOptions.traceJson});
    fflush(stdout);
    fflush(stderr);
    mPid = fork();
    if (mPid == 0) {
        // Copies made by dup2 do not inherit close-on-exec, so descriptors 1 and 2 stay open in
        // tvsim.
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv failed. _exit skips the exit handlers and stdio buffers inherited
        // from the test process.
        _exit(127);
    }
    // If the parent kept this write end, the reader would never see the end of the output.
    close(fds[1]);
    const std::shared_ptr<Output> output = mOutput;
    const bool echo = mOptions.echo;
    output->reader = std::thread([output, fd = fds[0], echo] { output->read(fd, echo); });
    mStarted = mPid > 0;
    // Waiting for one name after another works in whatever order they register, because the search
    // covers all output so far. The first miss skips the rest.
    for (const std::string& name : servicesRegisteredAtStart(readFile(mScenario))) {
        if (mStarted && !waitRegistered(name, 1, mOptions.readyTimeoutMs)) mStarted = false;
    }
    if (!mStarted) ADD_FAILURE() << "tvsim did not start with " << mScenario << ":\n" << this->output();
}

TvSim::~TvSim() {
    if (!mStopped && mPid > 0) {
        bool ended = false;
        // Asking without blocking tells a tvsim that ended by itself, a failure even with status
        // 0, from one that still runs and is stopped here.
        int status = reap(WNOHANG, ended);
        if (!ended) status = stop();
        if (ended || status != 0) ADD_FAILURE() << "tvsim ended with status " << status << ":\n" << output();
    }
    if (mOutput->reader.joinable()) mOutput->reader.join();
}

// tvsim's exit status, minus the signal that ended it; `ended` false when it still runs.
int TvSim::reap(int waitFlags, bool& ended) {
    int status = 0;
    pid_t r;
    while ((r = waitpid(mPid, &status, waitFlags)) < 0 && errno == EINTR) {}
    // With WNOHANG, waitpid returns 0 while the child runs, so ended stays false and the result is
    // -1000.
    ended = r == mPid;
    if (ended) mStopped = true;
    return ended ? decodeStatus(status) : -1000;
}

int TvSim::stop() {
    if (mStopped || mPid <= 0) return 0;
    kill(mPid, SIGTERM);
    bool ended = false;
    const int status = reap(0, ended);
    mStopped = true;
    // After the join the reader has stored its last bytes, so output() is complete.
    if (mOutput->reader.joinable()) mOutput->reader.join();
    return status;
}

int TvSim::waitExit(int timeoutMs) {
    {
        std::unique_lock<std::mutex> hold(mOutput->lock);
        // waitpid has no time-out, so the closing of the output serves as the sign that tvsim is
        // ending; only then does the blocking reap follow.
        if (!mOutput->changed.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] { return mOutput->closed; })) {
            return -1000;
        }
    }
    bool ended = false;
    const int status = reap(0, ended);
    if (mOutput->reader.joinable()) mOutput->reader.join();
    return status;
}

std::string TvSim::control(const std::string& line) {
    std::string answer, error;
    // A failed exchange takes the same "error ..." form as a refusal, so callers check one thing.
    if (!tvsim::sendControl(mControl, line, answer, error)) return "error " + error;
    return answer;
}

std::string TvSim::stateJson() {
    const std::string answer = control("state");
    return answer.rfind("ok ", 0) == 0 ? answer.substr(3) : std::string();
}

std::string TvSim::output() {
    std::lock_guard<std::mutex> hold(mOutput->lock);
    return mOutput->text;
}

bool TvSim::waitForLine(const std::string& line, int count, int timeoutMs) {
    std::unique_lock<std::mutex> hold(mOutput->lock);
    // A close also ends the wait, so a dead tvsim does not use up the time-out. The count is
    // therefore checked again: one match of two wanted, then a close, gives false.
    return mOutput->changed.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] {
        return occurrences(mOutput->text, line) >= size_t(count) || mOutput->closed;
    }) && occurrences(mOutput->text, line) >= size_t(count);
}

bool TvSim::waitRegistered(const std::string& name, int count, int timeoutMs) {
    // The newline ends the name, so "koral.Player" does not match a line for "koral.PlayerImpl".
    return waitForLine("tvsim: registered " + name + "\n", count, timeoutMs);
}

}  // namespace koral::test
