/*
 * Runs securesimd as a child process on files in a temporary folder and talks to its test control
 * in JSON. start() forks the simulator and waits for its ready line; stop() and kill() signal it
 * and reap it, which resets mPid to -1 so that a later start can follow. The environment variables
 * are set once the first start has worked and put back by the destructor, and restart() leaves
 * them alone because the paths stay the same. Each control call opens its own connection through
 * controlRequest.
 */
#include "securefixture/SecureSim.h"

#include "ControlChannel.h"

#include <securesim/Hex.h>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace securefixture {

using nlohmann::json;

namespace {

constexpr int kStartTimeoutMs = 10000;

std::string makeTempDir()
{
    const char *tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/securesim-XXXXXX";
    if (!mkdtemp(templ.data()))
        throw std::runtime_error("secure-sim: mkdtemp: " + std::string(std::strerror(errno)));
    return templ;
}

// A reply without "ok" counts as refused, just like one where it is false. Text that is not JSON
// makes parse throw its own exception.
json checked(const std::string &reply)
{
    json j = json::parse(reply);
    if (!j.value("ok", false))
        throw std::runtime_error("secure-sim control: " + j.value("error", std::string("refused")));
    return j;
}

// Waits for the simulator's "ready" line; the pipe ends early if it dies.
bool awaitReady(int fd)
{
    pollfd pfd {fd, POLLIN, 0};
    char buf[8] = {};
    // If the simulator dies, poll wakes for the closed pipe and read returns 0, so failure is
    // reported at once and not after the full timeout.
    return poll(&pfd, 1, kStartTimeoutMs) == 1 && read(fd, buf, sizeof buf) >= 5 && std::strncmp(buf, "ready", 5) == 0;
}

}  // namespace

SecureSim::SecureSim(SimOptions options) : mOptions(std::move(options))
{
    mDir = makeTempDir();
    mMemPath = mDir + "/mem";
    mMbxPath = mDir + "/mbx.sock";
    mMmapPath = mDir + "/mmap.ini";
    // The destructor does not run for an object whose constructor throws, so the folder has to be
    // removed here.
    try {
        start();
    } catch (...) {
        std::filesystem::remove_all(mDir);
        throw;
    }
    exportEnvironment();
}

SecureSim::~SecureSim()
{
    stop();
    restoreEnvironment();
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(mDir, ec);
}

void SecureSim::start()
{
    int ready[2];
    // Close-on-exec keeps the read end out of the simulator; the write end is opened up again in
    // the child only.
    if (pipe2(ready, O_CLOEXEC) != 0)
        throw std::runtime_error("secure-sim: pipe");
    std::vector<std::string> args = {SECURE_SIM_BINARY, "--dir", mDir, "--mem", mMemPath, "--mbx", mMbxPath,
                                     "--mmap", mMmapPath, "--window-addr", std::to_string(mOptions.windowAddr),
                                     "--window-len", std::to_string(mOptions.windowLen), "--miu",
                                     std::to_string(mOptions.miu), "--ready-fd", std::to_string(ready[1])};
    if (!mOptions.storeRoot.empty())
        args.insert(args.end(), {"--store-root", mOptions.storeRoot});
    if (mOptions.verbose)
        args.push_back("--verbose");
    // Taken before the fork, so the child can compare it with its own parent.
    const pid_t parent = getpid();
    mPid = fork();
    if (mPid == 0) {
        // The simulator must not outlive a test process that crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the test process died before prctl took effect, no death signal would come. The child
        // then has another parent and leaves here.
        if (getppid() != parent)
            _exit(127);
        // Clears close-on-exec, since the simulator must inherit the descriptor whose number
        // --ready-fd names.
        fcntl(ready[1], F_SETFD, 0);
        if (mOptions.maxFiles) {
            rlimit files {mOptions.maxFiles, mOptions.maxFiles};
            if (setrlimit(RLIMIT_NOFILE, &files) != 0)
                _exit(127);
        }
        // These changes touch the child's environment only. A key or store root inherited from the
        // test process would otherwise override what the options ask for.
        if (mOptions.deviceKeyHex.empty())
            unsetenv("SECURE_SIM_DEVICE_KEY");
        else
            setenv("SECURE_SIM_DEVICE_KEY", mOptions.deviceKeyHex.c_str(), 1);
        unsetenv("SECURE_SIM_STORE_ROOT");
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // With the parent's copy closed, the child's end is the last one, so its death ends the pipe
    // and wakes awaitReady.
    close(ready[1]);
    bool ok = mPid > 0 && awaitReady(ready[0]);
    close(ready[0]);
    if (!ok) {
        // Covers a child that runs but never became ready. After a failed fork mPid is -1 and
        // stop() does nothing.
        stop();
        throw std::runtime_error("secure-sim: " SECURE_SIM_BINARY " did not start");
    }
}

bool SecureSim::stop()
{
    // The guard also matters for the signal itself: kill with pid -1 would reach every process
    // this user may signal.
    if (mPid <= 0)
        return true;
    ::kill(mPid, SIGTERM);
    int status = reap();
    // A failed wait gives -1, which WIFEXITED does not take for a normal exit, so the result is
    // false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void SecureSim::kill()
{
    if (mPid <= 0)
        return;
    ::kill(mPid, SIGKILL);
    reap();
}

void SecureSim::restart()
{
    // Does nothing after kill() or stop(), and otherwise ends the running simulator before its
    // paths are used again.
    stop();
    start();
}

int SecureSim::reap()
{
    int status = 0;
    pid_t r;
    do
        r = waitpid(mPid, &status, 0);
    while (r < 0 && errno == EINTR);
    // Cleared even if waitpid failed, so the number is not signalled again after the system may
    // have reused it.
    mPid = -1;
    return r > 0 ? status : -1;
}

void SecureSim::exportEnvironment()
{
    const std::pair<const char *, std::string> vars[] = {
        {"SECURE_SIM_MEM", mMemPath}, {"SECURE_SIM_MBX", mMbxPath}, {"SECURE_SIM_MMAP", mMmapPath}};
    for (const auto &[name, value] : vars) {
        const char *old = std::getenv(name);
        // An unset variable is saved as nullopt, apart from one set to an empty string, so that
        // restoring can unset it again. With two nested fixtures the inner one saves the outer
        // one's paths and gives them back when it is destroyed.
        mSavedEnv.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name, value.c_str(), 1);
    }
}

void SecureSim::restoreEnvironment()
{
    for (const auto &[name, old] : mSavedEnv) {
        if (old)
            setenv(name.c_str(), old->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    mSavedEnv.clear();
}

std::uint32_t SecureSim::windowPhys() const
{
    // With miu 1 the default window address 0x09400000 becomes 0x49400000; any other value leaves
    // it unchanged.
    return mOptions.windowAddr + (mOptions.miu == 1 ? 0x40000000u : 0u);
}

std::string SecureSim::control(const std::string &request)
{
    return controlRequest(mMbxPath, request);
}

void SecureSim::setAnswer(const Answer &a)
{
    json req = {{"op", "answer"}, {"ta", a.ta}, {"command", a.command}, {"delayMs", a.delayMs},
                {"noAnswer", a.noAnswer}, {"times", a.times}};
    // Optional fields are left out of the request when unset, so a status of 0 stays different
    // from no status.
    if (a.status)
        req["status"] = *a.status;
    if (a.data)
        req["data"] = securesim::toHex(*a.data);
    if (a.resultAddr)
        req["resultAddr"] = *a.resultAddr;
    if (a.resultLen)
        req["resultLen"] = *a.resultLen;
    checked(control(req.dump()));
}

void SecureSim::clearAnswers()
{
    checked(control(R"({"op":"clearAnswers"})"));
}

std::vector<Request> SecureSim::requests()
{
    json reply = checked(control(R"({"op":"requests"})"));
    std::vector<Request> out;
    for (const json &r : reply.at("requests"))
        out.push_back(Request {r.at("ta"), r.at("class"), r.at("command"), r.at("session"), r.at("addr"),
                               r.at("len"), securesim::fromHex(r.at("input")), r.at("pid")});
    return out;
}

void SecureSim::clearRequests()
{
    checked(control(R"({"op":"clearRequests"})"));
}

Stats SecureSim::stats()
{
    json s = checked(control(R"({"op":"stats"})"));
    // Filled by position as well: the order must match the fields of Stats.
    return Stats {s.at("overlaps"), s.at("requests"), s.at("inFlight"), s.at("connections"), s.at("avLocked")};
}

}  // namespace securefixture
